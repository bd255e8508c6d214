// The runner's lifecycle and frame step: creation, the first press, prepare-new-game and the state
// switch. Contacts are in PlayerContacts.cpp, the states in PlayerStates.cpp.
#include "game/player/PlayerController.h"

#include "engine/anim/Animator.h"
#include "engine/data/Codecs.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/path/PathFollower.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/GamePhases.h"
#include "game/core/LevelOutcome.h"
#include "game/player/InputHelper.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/ProjectileThrower.h"

namespace Korvel {

TB_REGISTER_SINGLETON(PlayerController, 10)

RunnerUpgradeEffect* RunnerUpgradeEffect::Current() {
    // A missing singleton turns into a null RunnerUpgradeEffect pointer here, so callers have to
    // test the result.
    return PlayerController::Instance();
}

void PlayerController::DescribeFields(engine::Fields<PlayerController>& f) {
    f.Field("projectileThrower", &PlayerController::projectileThrower);
    f.Field("rightHand", &PlayerController::rightHand);
    f.Field("leftHand", &PlayerController::leftHand);
    f.Field("bIsEnabled", &PlayerController::bIsEnabled);
    f.Field("upgradeParticles", &PlayerController::upgradeParticles);
    f.Field("specialGateParticles", &PlayerController::specialGateParticles);
    f.Field("normalGateParticles", &PlayerController::normalGateParticles);
    f.Field("winPosition", &PlayerController::winPosition);
    f.Field("goEndLevelManager", &PlayerController::goEndLevelManager);
    // The field called CurrentState exposes the name string, since the CurrentState member itself
    // is a pointer to one of this object's own state members.
    f.Field("CurrentState", &PlayerController::currentStateName);
    f.Field("nLayerObstacle", &PlayerController::nLayerObstacle);
    f.Field("nLayerLevelFinish", &PlayerController::nLayerLevelFinish);
    f.Field("nLayerGate", &PlayerController::nLayerGate);
}

void PlayerController::OnCreate() {
    movementController = object().GetComponent<PlayerMovementController>();
    playerAnimator = object().GetComponentInChildren<engine::Animator>(true);
}

void PlayerController::OnActivate() {
    if (GamePhases* phases = GamePhases::Current())
        Subscribe<&PlayerController::OnPrepareNewGame>(phases->OnPrepareNewGame);
}

void PlayerController::OnFirstFrame() {
    // The three layer numbers stay -1 until this point, and the contact handlers compare against
    // them, so they are looked up before the first state is entered.
    nLayerObstacle = scene().LayerFromName(strLayerObstacle);
    nLayerLevelFinish = scene().LayerFromName(strLayerLevelFinish);
    nLayerGate = scene().LayerFromName(strLayerGate);
    ChangeState(IdleState);
}

void PlayerController::OnFrame() {
    GamePhases* phases = GamePhases::Current();
    if (!phases || !phases->IsPlaying()) return;

    // Without a free touch the step falls through to the state update, so a run that has begun
    // goes on after the finger lifts. While the runner is still disabled, a touch that did not go
    // down in this frame ends the step, so a finger held since before play does not start the run.
    if (InputHelper::IsMouseOrTouchExists()) {
        if (engine::Input::GetMouseButtonDown(0)) {
            if (!bIsEnabled) {
                // Told while bIsEnabled is still false, which limits the call to the press that
                // enables the runner; later presses skip it until OnPrepareNewGame clears the
                // flag.
                if (LevelOutcome* outcome = LevelOutcome::Current()) outcome->OnFirstPlayerInput();
            }
            bIsEnabled = true;
        } else if (!bIsEnabled) {
            return;
        }
    }
    // CurrentState is null until OnFirstFrame. After the enabling press, the idle state sees
    // bIsEnabled in this same frame and switches to RunState.
    if (CurrentState) CurrentState->UpdateState(*this);
}

void PlayerController::ChangeState(PlayerBaseState& state) {
    // Set before EnterState runs, so code reached from the entry already sees the new state.
    // Passing the current state again is not filtered out: its entry simply runs once more.
    CurrentState = &state;
    if (&state == &IdleState)
        currentStateName = "IdleState";
    else if (&state == &RunState)
        currentStateName = "RunState";
    else if (&state == &DeadState)
        currentStateName = "DeadState";
    else if (&state == &WinState)
        currentStateName = "LevelWinState";
    state.EnterState(*this);
}

void PlayerController::MoveToStartPosition() {
    transform().SetPositionAndRotation(engine::Vec3(0.0f), engine::IdentityQuat());
}

void PlayerController::OnPrepareNewGame(bool) {
    // Were this left true, the next idle update would start the run again without a press.
    bIsEnabled = false;
    ChangeState(IdleState);
}

void PlayerController::SetFollowerSpeed(float speed) {
    if (movementController && movementController->_follower)
        movementController->_follower->followSpeed = speed;
}

float PlayerController::RunSpeed() const {
    return movementController ? movementController->followerMoveSpeed : 0.0f;
}

void PlayerController::CrossFade(const char* animation, float duration) {
    if (playerAnimator) playerAnimator->CrossFade(animation, duration);
}

} // namespace Korvel
