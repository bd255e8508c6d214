// The thrower's lifecycle: creation, event subscriptions, the per-frame aim rule, the blades taken
// from the pool and the gates' dual and spread shots. The states are in ProjectileStates.cpp.
#include "game/player/ProjectileThrower.h"

#include "engine/anim/Animator.h"
#include "engine/data/Codecs.h"
#include "engine/fx/LineRenderer.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "game/core/GamePhases.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLinks.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/ProjectileController.h"
#include "game/upgrades/UpgradesManager.h"

namespace Korvel {

// Registered under a fixed number, 30, alongside the class name.
TB_REGISTER_COMPONENT(ProjectileThrower, 30)

void ProjectileThrower::DescribeFields(engine::Fields<ProjectileThrower>& f) {
    f.Field("throwPow", &ProjectileThrower::throwPow);
    f.Field("maxThrowPow", &ProjectileThrower::maxThrowPow);
    f.Field("waitTime", &ProjectileThrower::waitTime);
    f.Field("isHoldingTwoBlades", &ProjectileThrower::isHoldingTwoBlades);
    f.Field("hasDualShot", &ProjectileThrower::hasDualShot);
    f.Field("hasSpreadShot", &ProjectileThrower::hasSpreadShot);
    f.Field("objectsToThrow", &ProjectileThrower::objectsToThrow);
    // The value is the name string that ChangeState keeps, not the CurrentState pointer whose name
    // the key carries.
    f.Field("CurrentState", &ProjectileThrower::currentStateName);
}

void ProjectileThrower::OnCreate() {
    lineRenderer = object().GetComponent<engine::LineRenderer>();
    // Room for the longest state name, so that a state change during play allocates nothing.
    currentStateName.reserve(sizeof("WaitForPullState"));
}

void ProjectileThrower::OnActivate() {
    if (GamePhases* phases = GamePhases::Current())
        Subscribe<&ProjectileThrower::OnPrepareNewGame>(phases->OnPrepareNewGame);
    if (UpgradesManager* upgrades = UpgradesManager::Instance())
        Subscribe<&ProjectileThrower::OnStatsChanged>(upgrades->OnStatsChanged);
}

void ProjectileThrower::OnFirstFrame() {
    if (UpgradesManager* upgrades = UpgradesManager::Instance()) maxThrowPow = upgrades->_maxThrowPow;
    // The hands take the blades back as children after every throw: give them room up front.
    if (PlayerController* player = PlayerController::Instance())
        for (engine::Object* hand : {player->rightHand, player->leftHand})
            if (hand) hand->transform().ReserveChildren(8);
    // Idle starts with whatever the list holds: no blade is taken here, as OnPrepareNewGame takes
    // the first one.
    ChangeState(IdleState);
}

// The state updates before the aim rule is tested, so a state that returns to idle in this update
// can go on to ThrowState in the same frame if the finger is down. ThrowState then gets its first
// UpdateState on the next frame.
void ProjectileThrower::OnFrame() {
    GamePhases* phases = GamePhases::Current();
    if (!phases || !phases->IsPlaying()) return;
    if (CurrentState) CurrentState->UpdateState(*this);
    // Aim rule: a held finger starts an aim as soon as the blades are back, once the runner runs.
    PlayerController* player = PlayerController::Instance();
    if (player && player->CurrentState != &player->IdleState && engine::Input::GetMouseButton(0) &&
        CurrentState == &IdleState)
        ChangeState(ThrowState);
}

void ProjectileThrower::OnPhysicsStep() {
    GamePhases* phases = GamePhases::Current();
    if (!phases || !phases->IsPlaying()) return;
    if (CurrentState) CurrentState->FixedUpdateState(*this);
}

// Pointer and name are set before EnterState runs, so the state already sees itself as current.
// EnterState comes last so that a further ChangeState made inside it is not overwritten on return.
// Pass one of this thrower's own state members: the address is kept, and the name is found by
// comparing addresses.
void ProjectileThrower::ChangeState(ProjectileBaseState& state) {
    CurrentState = &state;
    if (&state == &IdleState)
        currentStateName = "IdleState";
    else if (&state == &ThrowState)
        currentStateName = "ThrowState";
    else if (&state == &ThrowedState)
        currentStateName = "ThrowedState";
    else if (&state == &WaitForPullState)
        currentStateName = "WaitForPullState";
    else if (&state == &PullState)
        currentStateName = "PullState";
    state.EnterState(*this);
}

void ProjectileThrower::OnPrepareNewGame(bool) {
    for (engine::Object* blade : objectsToThrow) {
        if (!blade) continue;
        if (auto* controller = blade->GetComponent<ProjectileController>()) {
            // AddProjectileFromPool does not reset these, so a spread blade released with its flag
            // set would still carry it when next taken from the pool.
            controller->isGoingLeft = false;
            controller->isGoingRight = false;
            controller->damage = 1;
        }
        blade->transform().SetPosition(engine::Vec3(0.0f));
        PlayerLinks::ReleasePooledObject(*blade, false);
    }
    // Emptied before the new blade is taken, because the list's size picks the hand: size 1 gives
    // the right one.
    objectsToThrow.clear();
    if (UpgradesManager* upgrades = UpgradesManager::Instance()) maxThrowPow = upgrades->_maxThrowPow;
    isHoldingTwoBlades = false;
    hasDualShot = false;
    hasSpreadShot = false;
    SetAimLine(false);
    AddProjectileFromPool();
    ChangeState(IdleState);
}

void ProjectileThrower::OnStatsChanged() {
    if (UpgradesManager* upgrades = UpgradesManager::Instance()) maxThrowPow = upgrades->_maxThrowPow;
}

// Appends the blade, so its place in objectsToThrow settles its hand. Null means that the pool
// gave none and the list is unchanged, or that the blade has no ProjectileController, in which
// case it is already in the list.
ProjectileController* ProjectileThrower::AddProjectileFromPool() {
    engine::Object* blade = PlayerLinks::GetPooledObject(kBladeLayer, "");
    if (!blade) return nullptr;
    blade->SetActive(true);
    blade->transform().SetParent(&transform());
    blade->transform().SetPosition(engine::Vec3(0.0f));
    objectsToThrow.push_back(blade);

    auto* controller = blade->GetComponent<ProjectileController>();
    PlayerController* player = PlayerController::Instance();
    if (controller && player) {
        // The size counts the new blade, which keeps this in step with HandFor: the first blade
        // has size 1 and index 0 and goes right, the second has size 2 and index 1 and goes left.
        engine::Object* hand = objectsToThrow.size() % 2 == 1 ? player->rightHand : player->leftHand;
        if (hand) controller->SetHandTransform(hand->transform().parent());
    }
    return controller;
}

void ProjectileThrower::AddDualShot() {
    isHoldingTwoBlades = true;
    if (hasDualShot) return;
    AddProjectileFromPool();
    hasDualShot = true;
}

// Side flags and hands are independent. With one blade carried, the left-going blade gets index 1
// (left hand) and the right-going one index 2 (right hand); after a dual shot they get 2 and 3, so
// the hands swap while the flags stay.
void ProjectileThrower::AddSpreadShot() {
    if (hasSpreadShot) return;
    ProjectileController* left = AddProjectileFromPool();
    isHoldingTwoBlades = true;
    if (left) left->isGoingLeft = true;
    ProjectileController* right = AddProjectileFromPool();
    isHoldingTwoBlades = true;
    if (right) right->isGoingRight = true;
    hasSpreadShot = true;
}

engine::Vec3 ProjectileThrower::RunnerPosition() const {
    PlayerController* player = PlayerController::Instance();
    return player ? player->transform().position() : engine::Vec3(0.0f);
}

engine::Object* ProjectileThrower::HandFor(size_t index) const {
    PlayerController* player = PlayerController::Instance();
    if (!player) return nullptr;
    return index % 2 == 0 ? player->rightHand : player->leftHand;
}

void ProjectileThrower::CrossFade(const char* oneBlade, const char* twoHands) const {
    PlayerController* player = PlayerController::Instance();
    if (player && player->playerAnimator)
        player->playerAnimator->CrossFade(isHoldingTwoBlades ? twoHands : oneBlade, 0.1f);
}

void ProjectileThrower::SetAimLine(bool on) {
    if (lineRenderer) lineRenderer->SetEnabled(on);
}

void ProjectileThrower::SetAimLinePoints(const engine::Vec3& a, const engine::Vec3& b) {
    if (!lineRenderer) return;
    lineRenderer->SetPosition(0, a);
    lineRenderer->SetPosition(1, b);
}

// Straight wins over right, and with neither flag set the goal is the negative tilt: right alone
// gives 22, right with straight 0, no flags -22.
engine::Vec3 ProjectileThrower::TiltGoal() const {
    PlayerController* player = PlayerController::Instance();
    const PlayerMovementController* movement = player ? player->movementController : nullptr;
    if (!movement) return engine::Vec3(0.0f);
    if (movement->isGoingRight && !movement->isGoingStraight) return engine::Vec3(0.0f, 22.0f, 0.0f);
    if (movement->isGoingStraight) return engine::Vec3(0.0f);
    return engine::Vec3(0.0f, -22.0f, 0.0f);
}

// rotationAngle is the turn made by this call, not the blade's heading, so the spin speeds up:
// with dt 0.02, three calls from 0 turn the blade by 2, 4 and 6, 12 in all. The caller must keep
// the angle between calls.
void ProjectileThrower::Spin(engine::Object& blade, float& rotationAngle, float dt) {
    rotationAngle += 100.0f * dt;
    blade.transform().Rotate(engine::Vec3(0.0f, rotationAngle, 0.0f));
}

} // namespace Korvel
