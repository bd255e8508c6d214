// GameMotor: the one game-state machine of the game and the hub of its phase events. It holds the
// current GameState, changes it only through its own operations, logs every operation and every
// state change, and raises one event per phase so that the level, the runner, the views and the
// audio can react. Handlers run inside the operation that raises them, in subscription order.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/Delegate.h"
#include "game/core/GameState.h"

namespace Korvel {

class GameMotor : public engine::Component {
    TB_COMPONENT(GameMotor)
    TB_SINGLETON(GameMotor)
public:
    using GameState = Korvel::GameState;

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

    static void DescribeFields(engine::Fields<GameMotor>& f);

    // Sets the engine's target frame rate to 60.
    void OnCreate() override;

    GameState GetState() const { return gameState; }
    // Stores and announces a state; setting the current state again announces it again.
    void SetState(GameState gs);

    void PrepareNewGame(bool bIsRematch);
    void StartGame();
    void StartGameInstantly(bool bIsRematch);
    void PauseGame();
    void ResumeGame();
    void ReviveGame();
    void FinishGameWaitUserAction(bool bWin);
    void FinishGame(bool bWin);
    void ExitGame(bool bPrepareNewGame);

    // PLAYING or PLAYING_TUTORIAL.
    bool IsPlaying() const;
};

} // namespace Korvel
