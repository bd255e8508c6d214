// GamePhases: what the subsystems below the hubs see of the game-state machine (GameMotor,
// game/hub): the current state, whether a run is being played, and one event per phase, which they
// subscribe to. Only GameMotor changes the state and raises the events; it implements this face, and
// Current() answers its live instance (GameMotor::Instance()).
#pragma once

#include "game/core/Delegate.h"
#include "game/core/GameState.h"

namespace Korvel {

class GamePhases {
public:
    // The live GameMotor of the running scene, nullptr while there is none; defined by GameMotor
    // (game/hub/GameMotor.cpp), which the lower folders' code links with but never includes.
    static GamePhases* Current();

    using OnGameInitializeDelegate = void();
    using OnStateChangeDelegate = void(GameState gsOld, GameState gsNew);
    using OnPrepareNewGameDelegate = void(bool bIsRematch);
    using OnReadyToRunDelegate = void();
    using OnStartGameDelegate = void();
    using OnPauseGameDelegate = void();
    using OnResumeGameDelegate = void();
    using OnReviveGameDelegate = void();
    using OnFinishGameWaitUserActionDelegate = void(bool bWin);
    using OnFinishGameDelegate = void(bool bWin);
    using OnExitGameDelegate = void();

    GameState gameState = GameState::NONE;

    EventOf<OnGameInitializeDelegate> OnGameInitialize;
    EventOf<OnStateChangeDelegate> OnStateChange;
    EventOf<OnPrepareNewGameDelegate> OnPrepareNewGame;
    EventOf<OnReadyToRunDelegate> OnReadyToRun;
    EventOf<OnStartGameDelegate> OnStartGame;
    EventOf<OnPauseGameDelegate> OnPauseGame;
    EventOf<OnResumeGameDelegate> OnResumeGame;
    EventOf<OnReviveGameDelegate> OnReviveGame;
    EventOf<OnFinishGameWaitUserActionDelegate> OnFinishGameWaitUserAction;
    EventOf<OnFinishGameDelegate> OnFinishGame;
    EventOf<OnExitGameDelegate> OnExitGame;

    GameState GetState() const { return gameState; }
    // PLAYING or PLAYING_TUTORIAL.
    bool IsPlaying() const {
        return gameState == GameState::PLAYING || gameState == GameState::PLAYING_TUTORIAL;
    }

protected:
    ~GamePhases() = default;
};

} // namespace Korvel
