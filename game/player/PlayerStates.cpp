// The runner's four states. Each entry writes its line to the debug log first.
#include "game/player/PlayerStates.h"

#include "engine/core/Log.h"
#include "game/core/LevelOutcome.h"
#include "game/player/PlayerController.h"
#include "game/player/ProjectileThrower.h"

namespace Korvel {

namespace {
// Shared by both endings. It takes the thrower out of whatever state it is in, and
// WaitForPullState's next update hands over to PullState, which brings the blades back.
void ThrowerWaitsForPull(PlayerController& player) {
    if (ProjectileThrower* thrower = player.projectileThrower)
        thrower->ChangeState(thrower->WaitForPullState);
}
} // namespace

void PlayerIdleState::EnterState(PlayerController& player) {
    engine::Log::Write("Player entered IdleState");
    player.SetFollowerSpeed(0.0f);
    player.CrossFade(PlayerController::kIdleAnim, 0.0f);
}

void PlayerIdleState::UpdateState(PlayerController& player) {
    // Written again on each update, so a speed set from elsewhere does not move the waiting
    // runner.
    player.SetFollowerSpeed(0.0f);
    if (player.bIsEnabled) player.ChangeState(player.RunState);
}

void PlayerRunState::EnterState(PlayerController& player) {
    engine::Log::Write("Player entered RunState");
    player.SetFollowerSpeed(player.RunSpeed());
    player.CrossFade(PlayerController::kRunningAnim, 0.1f);
}

void PlayerRunState::UpdateState(PlayerController& player) {
    // Reading the speed on each update lets a change of followerMoveSpeed take effect during the
    // run.
    player.SetFollowerSpeed(player.RunSpeed());
}

void PlayerDeadState::EnterState(PlayerController& player) {
    engine::Log::Write("Player entered DeadState");
    player.SetFollowerSpeed(0.0f);
    // WaitForPullState's entry asks for a running animation, so this comes before the death
    // animation is requested.
    ThrowerWaitsForPull(player);
    player.CrossFade(PlayerController::kDeathAnim, 0.1f);
    // Told last, when the runner has already been stopped and its animation started.
    if (LevelOutcome* outcome = LevelOutcome::Current()) outcome->FailLevel();
}

// The state does not leave by itself; OnPrepareNewGame returns the runner to IdleState.
void PlayerDeadState::UpdateState(PlayerController&) {}

void PlayerLevelWinState::EnterState(PlayerController& player) {
    engine::Log::Write("Player entered LevelWinState");
    ThrowerWaitsForPull(player);
    player.SetFollowerSpeed(0.0f);
    player.CrossFade(PlayerController::kWinAnim, 0.1f);
    if (LevelOutcome* outcome = LevelOutcome::Current()) outcome->CompleteLevel();
}

void PlayerLevelWinState::UpdateState(PlayerController&) {}

} // namespace Korvel
