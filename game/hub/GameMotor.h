// GameMotor: the one game-state machine of the game and the hub of its phase events. It holds the
// current GameState, changes it only through its own operations, logs every operation and every
// state change, and raises one event per phase so that the level, the runner, the views and the
// audio can react. Handlers run inside the operation that raises them, in subscription order. The
// state and the events are its face, GamePhases (game/core), which the subsystems below reach.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GamePhases.h"

namespace Korvel {

class GameMotor : public engine::Component, public GamePhases {
    TB_COMPONENT(GameMotor)
    TB_SINGLETON(GameMotor)
public:
    static void DescribeFields(engine::Fields<GameMotor>& f);

    // Sets the engine's target frame rate to 60.
    void OnCreate() override;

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
};

} // namespace Korvel
