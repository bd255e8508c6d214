/*
 * Moves one stored state through the phases of a game and tells subscribers about each step. A
 * phase operation logs its call first and then checks the state if it has a guard, so a refused
 * call leaves a log line but raises no event. An accepted one goes through SetState, which raises
 * OnStateChange before the operation raises its own event. Preparing, starting, resuming and
 * reviving hold a transitional state while their handlers run and settle in the next state
 * afterwards.
 */
#include "game/hub/GameMotor.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"

namespace Korvel {

GamePhases* GamePhases::Current() {
    return GameMotor::Instance();
}

void GameMotor::OnCreate() {
    engine::Time::SetTargetFrameRate(60);
}

void GameMotor::SetState(GameState gs) {
    engine::Log::Write(std::string("<color='white'>GameMotor.SetState</color>: ") + GameStateName(gs));
    // The new state is stored before the event goes out, so a handler reading gameState already
    // sees it; the old one reaches handlers only as the argument.
    const GameState old = gameState;
    gameState = gs;
    OnStateChange.Raise(old, gs);
}

void GameMotor::PrepareNewGame(bool bIsRematch) {
    engine::Log::Write("<color='cyan'>GameMotor.PrepareNewGame</color>");
    // Only READY_TO_RUN is refused here, so a new game can be prepared from any other state,
    // PLAYING and PAUSED included.
    if (gameState == GameState::READY_TO_RUN) return;
    SetState(GameState::PREPARING_NEW_GAME);
    OnPrepareNewGame.Raise(bIsRematch);
    SetState(GameState::READY_TO_RUN);
    OnReadyToRun.Raise();
}

void GameMotor::StartGame() {
    engine::Log::Write("<color='cyan'>GameMotor.StartGame</color>");
    if (gameState != GameState::READY_TO_RUN) return;
    SetState(GameState::STARTING_TO_RUN);
    OnStartGame.Raise();
    SetState(GameState::PLAYING);
}

void GameMotor::StartGameInstantly(bool bIsRematch) {
    engine::Log::Write("<color='cyan'>GameMotor.StartGameInstantly</color>");
    // If a game is already prepared, this call returns early and bIsRematch has no effect;
    // StartGame then starts the game that was waiting.
    PrepareNewGame(bIsRematch);
    StartGame();
}

void GameMotor::PauseGame() {
    engine::Log::Write("<color='cyan'>GameMotor.PauseGame</color>");
    if (!IsPlaying()) return;
    SetState(GameState::PAUSED);
    OnPauseGame.Raise();
}

void GameMotor::ResumeGame() {
    engine::Log::Write("<color='cyan'>GameMotor.ResumeGame</color>");
    if (gameState != GameState::PAUSED) return;
    SetState(GameState::RESUMING);
    OnResumeGame.Raise();
    SetState(GameState::PLAYING);
}

void GameMotor::ReviveGame() {
    engine::Log::Write("<color='cyan'>GameMotor.ReviveGame</color>");
    if (gameState != GameState::FINISHED_WAITING_USER_ACTION) return;
    SetState(GameState::REVIVEING);
    OnReviveGame.Raise();
    SetState(GameState::PLAYING);
}

void GameMotor::FinishGameWaitUserAction(bool bWin) {
    engine::Log::Write("<color='cyan'>GameMotor.FinishGameWaitUserAction</color>");
    if (gameState == GameState::FINISHED_WAITING_USER_ACTION) return;
    SetState(GameState::FINISHED_WAITING_USER_ACTION);
    OnFinishGameWaitUserAction.Raise(bWin);
}

void GameMotor::FinishGame(bool bWin) {
    engine::Log::Write("<color='cyan'>GameMotor.FinishGame</color>");
    if (gameState == GameState::FINISHED) return;
    SetState(GameState::FINISHED);
    OnFinishGame.Raise(bWin);
}

void GameMotor::ExitGame(bool bPrepareNewGame) {
    engine::Log::Write("<color='cyan'>GameMotor.ExitGame</color>");
    // Leaving READY_TO_RUN here lets the PrepareNewGame call below get past its guard.
    SetState(GameState::NONE);
    OnExitGame.Raise();
    if (bPrepareNewGame) PrepareNewGame(false);
}

TB_REGISTER_SINGLETON(GameMotor, -100)

void GameMotor::DescribeFields(engine::Fields<GameMotor>& f) {
    f.Field("gameState", &GameMotor::gameState);
}

} // namespace Korvel
