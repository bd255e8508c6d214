/*
 * Drag vectors enter through the Translate methods and collect in remainingDelta. Once per frame
 * MovementStep takes a damped share of that amount, adds its x to xValueToBeClamped and writes the
 * clamped result to the follower's motionOffset. Steering is processed while the game is playing
 * and the enabled runner is in its RunState; input that arrives at other times waits in
 * remainingDelta until it is consumed or a new game clears it. Forward speed is not set by the
 * steering step: the runner's states write it through PlayerController, while the placement
 * methods here set it to zero.
 */
#include "game/player/PlayerMovementController.h"

#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/path/InputBinding.h"
#include "engine/path/PathFollower.h"
#include "engine/path/PathSpline.h"
#include "engine/scene/Object.h"
#include "game/core/GamePhases.h"
#include "game/player/MovementMath.h"
#include "game/player/PlayerController.h"

namespace Korvel {

TB_REGISTER_COMPONENT(PlayerMovementController, 20)
TB_REGISTER_FLOAT_OPERATION(PlayerMovementController, TranslateA)
TB_REGISTER_FLOAT_OPERATION(PlayerMovementController, TranslateB)

void PlayerMovementController::DescribeFields(engine::Fields<PlayerMovementController>& f) {
    f.Field("Target", &PlayerMovementController::Target);
    f.Field("Space", &PlayerMovementController::Space);
    f.Field("DirectionA", &PlayerMovementController::DirectionA);
    f.Field("DirectionB", &PlayerMovementController::DirectionB);
    f.Field("Multiplier", &PlayerMovementController::Multiplier);
    f.Field("Dampening", &PlayerMovementController::Dampening);
    f.Field("ScaleByTime", &PlayerMovementController::ScaleByTime);
    f.Field("followerMoveSpeed", &PlayerMovementController::followerMoveSpeed);
    f.Field("maxXOffset", &PlayerMovementController::maxXOffset);
    f.Field("startPositionPercent", &PlayerMovementController::startPositionPercent);
    f.Field("firstSpline", &PlayerMovementController::firstSpline);
    f.Field("isLevelEnded", &PlayerMovementController::isLevelEnded);
    f.Field("isGoingRight", &PlayerMovementController::isGoingRight);
    f.Field("isGoingStraight", &PlayerMovementController::isGoingStraight);
    f.Field("remainingDelta", &PlayerMovementController::remainingDelta);
    f.Field("xValueToBeClamped", &PlayerMovementController::xValueToBeClamped);
}

void PlayerMovementController::OnCreate() {
    _follower = object().GetComponent<engine::PathFollower>();
    if (_follower) _follower->SetSpline(firstSpline);
}

void PlayerMovementController::OnActivate() {
    if (GamePhases* phases = GamePhases::Current())
        Subscribe<&PlayerMovementController::OnPlayerReset>(phases->OnPrepareNewGame);
}

void PlayerMovementController::OnFirstFrame() {
    if (!_follower) return;
    // Kept because MovementStep overwrites motionOffset; the start and combat placements put this
    // value back.
    initialMotionOffset = _follower->motionOffset;
    _follower->followSpeed = 0.0f;
}

void PlayerMovementController::TranslateA(float magnitude) {
    Translate(DirectionA * magnitude);
}

void PlayerMovementController::TranslateB(float magnitude) {
    Translate(DirectionB * magnitude);
}

void PlayerMovementController::TranslateAB(engine::Vec2 magnitude) {
    Translate(DirectionA * magnitude.x + DirectionB * magnitude.y);
}

void PlayerMovementController::Translate(engine::Vec3 vector) {
    // World vectors pass unchanged. Self vectors are turned into world space by Target's
    // transform, or by this object's own when Target is null.
    if (Space == MovementSpace::Self) {
        const engine::Transform& space = Target ? Target->transform() : transform();
        vector = space.TransformVector(vector);
    }
    TranslateWorld(vector);
}

void PlayerMovementController::TranslateWorld(engine::Vec3 vector) {
    // Meant for input given as a rate per second; a drag already measured per frame needs
    // ScaleByTime off. With it off and Multiplier 1, TranslateA(0.2) along the default DirectionA
    // adds 0.2 to the pending x.
    if (ScaleByTime) vector *= engine::Time::deltaTime();
    remainingDelta += vector * Multiplier;
}

bool PlayerMovementController::CanProcessMovement() const {
    GamePhases* phases = GamePhases::Current();
    PlayerController* player = PlayerController::Instance();
    // States are members of the player, so comparing addresses is enough to tell which one is
    // active.
    return phases && phases->IsPlaying() && _follower && player && player->bIsEnabled &&
           player->CurrentState == &player->RunState;
}

void PlayerMovementController::MovementStep() {
    if (!CanProcessMovement()) return;
    // The rest of the reset waits for the first processed frame after MoveToStartPosition, and
    // must come before this frame's step is added, or the new run would begin with the old
    // sideways offset.
    if (isRestarted) {
        xValueToBeClamped = 0.0f;
        isRestarted = false;
        isLevelEnded = false;
    }

    // With Dampening 10 and a frame of 0.1 s the factor is 1 - e^-1, about 0.632: of a pending
    // 1.0, 0.632 is consumed now and 0.368 stays. Two frames of 0.05 s leave the same 0.368, so
    // the frame rate does not change how fast a drag is used up.
    const float f = MovementMath::DampingFactor(Dampening, engine::Time::deltaTime());
    const engine::Vec3 pending = remainingDelta * (1.0f - f);

    engine::Vec3 turnGoal(0.0f);
    // Judged on the amount before consumption. Steering left is published as both flags false, so
    // readers must test isGoingStraight before taking a false isGoingRight as left.
    switch (MovementMath::SteerSide(remainingDelta.x)) {
    case 1:
        turnGoal.y = MovementMath::kSteerTurnDegrees;
        isGoingRight = true;
        isGoingStraight = false;
        break;
    case -1:
        turnGoal.y = -MovementMath::kSteerTurnDegrees;
        isGoingRight = false;
        isGoingStraight = false;
        break;
    default:
        isGoingRight = false;
        isGoingStraight = true;
        break;
    }
    // Each step covers a tenth of the way left: from 0 toward 22 degrees it gives 2.2, then 4.18.
    _follower->rotationOffset = glm::mix(_follower->rotationOffset, turnGoal, MovementMath::kSteerTurnRate);

    // Only x reaches the path offset; y and z are damped along with it and dropped.
    const float step = (remainingDelta - pending).x;
    remainingDelta = pending;
    xValueToBeClamped += step;

    const float offset = MovementMath::ClampToBand(xValueToBeClamped, maxXOffset);
    _follower->motionOffset = engine::Vec2(offset, 0.0f);
    if (isLevelEnded) return;

    // The sum is pulled back to the edge so that drag past it is not stored up. With maxXOffset
    // 0.5, a sum of 0.8 shows as 0.5 and becomes 0.5, so a following step of -0.1 shows as 0.4 at
    // once instead of first working off the extra 0.3.
    if (offset >= maxXOffset - MovementMath::kEdgeTolerance)
        xValueToBeClamped = maxXOffset;
    else if (offset <= -maxXOffset + MovementMath::kEdgeTolerance)
        xValueToBeClamped = -maxXOffset;
}

void PlayerMovementController::OnPlayerReset(bool) {
    // PlayerController clears the same flag on this event, so the result does not depend on which
    // of the two is called first.
    if (PlayerController* player = PlayerController::Instance()) player->bIsEnabled = false;
    remainingDelta = engine::Vec3(0.0f);
    MoveToStartPosition();
}

void PlayerMovementController::MoveToStartPosition() {
    if (!_follower) return;
    _follower->followSpeed = 0.0f;
    // The spline comes before SetPercent because the position is a place along it.
    // startPositionPercent is a fraction, like the value from GetFractionOfPoint: 0.02 lies near
    // the start.
    _follower->SetSpline(firstSpline);
    _follower->motionOffset = initialMotionOffset;
    _follower->rotationOffset = engine::Vec3(0.0f);
    _follower->SetPercent(startPositionPercent);
    isRestarted = true;
}

void PlayerMovementController::OnLevelEndCombat() {
    if (!_follower) return;
    _follower->followSpeed = 0.0f;
    xValueToBeClamped = 0.0f;
    _follower->motionOffset = initialMotionOffset;
    // Point indices start at zero, so with 6 points this is index 4, the fifth; the spline needs
    // at least two points.
    if (engine::PathSpline* spline = _follower->spline)
        _follower->SetPercent(spline->GetFractionOfPoint(spline->pointCount() - 2));
    isLevelEnded = true;
}

} // namespace Korvel
