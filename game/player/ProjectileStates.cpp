// The thrower's five states. Every entry writes its line to the debug log first; every timer
// counts down by the frame time once per frame step, after the state's per-blade work.
#include "game/player/ProjectileStates.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Object.h"
#include "game/cues/FeedbackEvents.h"
#include "game/cues/HapticsHelper.h"
#include "game/player/ProjectileController.h"
#include "game/player/ProjectileThrower.h"

namespace Korvel {

namespace {
// Tilt rates are per second: in a frame of 0.02 s the idle rate covers 0.2 of the remaining angle
// and the aim rate 0.1.
constexpr float kIdleTiltRate = 10.0f;
constexpr float kAimTiltRate = 5.0f;
constexpr float kAimLineHeight = 0.1f;
constexpr float kPullStopAhead = 1.0f;

// On from the throw until the blades are back in IdleState, so a blade keeps its hit box through
// the pull as well.
void SetHitCollider(engine::Object& blade, bool on) {
    if (auto* box = blade.GetComponent<engine::BoxCollider>()) box->SetEnabled(on);
}

void SetSlash(engine::Object& blade, bool on) {
    auto* controller = blade.GetComponent<ProjectileController>();
    if (!controller || !controller->particleSlashFrenzy) return;
    if (on)
        controller->particleSlashFrenzy->Play();
    else
        controller->particleSlashFrenzy->Stop();
}

void Tilt(engine::Object& blade, const engine::Vec3& rotationVector, float rate) {
    engine::Transform& t = blade.transform();
    // The clamp stops a long frame from turning past the goal: at rate 10, any frame of 0.1 s or
    // more lands exactly on it.
    const float k = engine::Clamp01(rate * engine::Time::deltaTime());
    t.SetRotation(engine::Slerp(t.rotation(), engine::EulerDegrees(rotationVector), k));
}

// The factor is a share of the distance still left, not of the whole flight, because the blade's
// present position is the starting point each time. With a still goal 8 units away and factors 0,
// 0.25, 0.5 and 0.75, the distance left is 8, 6, 3 and then 0.75.
void MoveToward(engine::Object& blade, const engine::Vec3& goal, float factor) {
    engine::Transform& t = blade.transform();
    t.SetPosition(glm::mix(t.position(), goal, engine::Clamp01(factor)));
}

// Gives the share of the flight time already passed. With waitTime 0.5 and a timer of 0.375 the
// result is 0.25; on the first update it is 0, so the blade does not move yet. A waitTime of zero
// or less gives 1, which avoids the division and puts the blade on its goal at once.
float FlightFactor(const ProjectileThrower& thrower, float timer) {
    return thrower.waitTime > 0.0f ? (thrower.waitTime - timer) / thrower.waitTime : 1.0f;
}
} // namespace

// --- idle ---

void ProjectileIdleState::EnterState(ProjectileThrower& projectile) {
    engine::Log::Write("Projectile entered IdleState");
    for (size_t i = 0; i < projectile.objectsToThrow.size(); ++i) {
        engine::Object* blade = projectile.objectsToThrow[i];
        if (!blade) continue;
        // The blade is moved to the hand before it is parented, and then follows it as a child.
        // Without a hand it stays where it is, but is still straightened and disarmed below.
        if (engine::Object* hand = projectile.HandFor(i)) {
            blade->transform().SetPosition(hand->transform().position());
            blade->transform().SetParent(&hand->transform());
        }
        blade->transform().SetRotation(engine::IdentityQuat());
        SetHitCollider(*blade, false);
        SetSlash(*blade, false);
    }
}

void ProjectileIdleState::UpdateState(ProjectileThrower& projectile) {
    rotationVector = projectile.TiltGoal();
    for (engine::Object* blade : projectile.objectsToThrow)
        if (blade) Tilt(*blade, rotationVector, kIdleTiltRate);
}

// --- aim ---

void ProjectileThrowState::EnterState(ProjectileThrower& projectile) {
    engine::Log::Write("Projectile entered ThrowState");
    timer = projectile.waitTime;
    projectile.throwPow = kStartPow;
    // Blades leave the hands' hierarchy while aiming, so the hands' rotation no longer carries
    // them; the update copies the hand position instead.
    for (engine::Object* blade : projectile.objectsToThrow)
        if (blade) blade->transform().SetParent(&projectile.transform());
    projectile.CrossFade("SK_Stickmans_Holding_R_Anim", "SK_Stickmans_Holding_Both_Anim");
    projectile.SetAimLine(true);
}

void ProjectileThrowState::UpdateState(ProjectileThrower& projectile) {
    // A touch the platform took away (a call, a system gesture) is no release: the aim is dropped
    // and the blades go back to the hands, also when the game was paused in between.
    if (!engine::Input::GetMouseButton(0) && engine::Input::touchWasCanceled()) {
        projectile.SetAimLine(false);
        projectile.ChangeState(projectile.IdleState);
        // Leaving here keeps the release test at the end from throwing the blades that were just
        // put back.
        return;
    }
    const bool held = engine::Input::GetMouseButton(0);
    // Remembered for FixedUpdateState, which also raises the power while the touch is held. Both
    // places cap it at maxThrowPow, so their order does not matter.
    bInputExists = held;
    if (held) {
        projectile.throwPow = std::min(projectile.throwPow + kPowStep, projectile.maxThrowPow);
        rotationVector = projectile.TiltGoal();
        for (size_t i = 0; i < projectile.objectsToThrow.size(); ++i) {
            engine::Object* blade = projectile.objectsToThrow[i];
            if (!blade) continue;
            if (engine::Object* hand = projectile.HandFor(i))
                blade->transform().SetPosition(hand->transform().position());
            Tilt(*blade, rotationVector, kAimTiltRate);
        }
        // The line starts slightly above the runner's position and ends kAimLineShortfall short of
        // the distance the blades will fly.
        const engine::Vec3 from = projectile.RunnerPosition() + engine::kUp * kAimLineHeight;
        projectile.SetAimLinePoints(from,
                                    from + engine::kForward * (projectile.throwPow - kAimLineShortfall));
    } else {
        // Reached while the button is up. If its release was not seen in an update of this state,
        // the countdown still ends the aim with a throw after waitTime.
        timer -= engine::Time::deltaTime();
        if (timer <= 0.0f) {
            projectile.ChangeState(projectile.ThrowedState);
            timer = projectile.waitTime;
        }
        const engine::Vec3 runner = projectile.RunnerPosition();
        // Both ends on the runner give the line no length.
        projectile.SetAimLinePoints(runner, runner);
    }
    // A release seen in this frame throws at once.
    if (engine::Input::GetMouseButtonUp(0)) projectile.ChangeState(projectile.ThrowedState);
}

void ProjectileThrowState::FixedUpdateState(ProjectileThrower& projectile) {
    if (bInputExists) projectile.throwPow = std::min(projectile.throwPow + kPowStep, projectile.maxThrowPow);
}

// --- thrown ---

void ProjectileThrowedState::EnterState(ProjectileThrower& projectile) {
    engine::Log::Write("Projectile entered ThrowedState");
    projectile.CrossFade("SK_Stickmans_Throw_R_Anim", "SK_Stickmans_Throw_Both_Anim");
    for (engine::Object* blade : projectile.objectsToThrow) {
        if (!blade) continue;
        SetHitCollider(*blade, true);
        SetSlash(*blade, true);
    }
    timer = projectile.waitTime;
    rotationAngle = 0.0f;
    // The power built up while aiming is used directly as the throw distance ahead of the runner.
    target = projectile.RunnerPosition() + engine::kForward * projectile.throwPow;
    HapticsHelper::MidLightPulse();
    projectile.SetAimLine(false);
    FeedbackEvents::OnBladeThrown().Raise();
}

void ProjectileThrowedState::UpdateState(ProjectileThrower& projectile) {
    const float dt = engine::Time::deltaTime();
    // Taken once before the loop, so all blades of a throw advance by the same share.
    const float factor = FlightFactor(projectile, timer);
    for (size_t i = 0; i < projectile.objectsToThrow.size(); ++i) {
        engine::Object* blade = projectile.objectsToThrow[i];
        if (!blade) continue;
        engine::Vec3 side(0.0f);
        if (auto* controller = blade->GetComponent<ProjectileController>()) {
            // The right flag wins if both are set; with neither, the blade flies straight.
            if (controller->isGoingRight)
                side = engine::kRight * kSideDistance;
            else if (controller->isGoingLeft)
                side = -engine::kRight * kSideDistance;
        }
        // Worked out afresh for each blade: the runner keeps moving during the flight, and the
        // dual-shot shift given to blade 1 must not carry over to blade 2.
        target = projectile.RunnerPosition() + engine::kForward * projectile.throwPow;
        if (projectile.hasDualShot && i == 1) target += -engine::kRight * kDualShotOffset;
        MoveToward(*blade, target + side, factor);
        ProjectileThrower::Spin(*blade, rotationAngle, dt);
    }
    // Counted down after the blades have moved, so the frame that ends the flight still moves
    // them.
    timer -= dt;
    if (timer <= 0.0f) {
        rotationAngle = 0.0f;
        projectile.ChangeState(projectile.WaitForPullState);
        timer = projectile.waitTime;
    }
}

// --- wait for pull ---

void ProjectileWaitForPullState::EnterState(ProjectileThrower& projectile) {
    engine::Log::Write("Projectile entered WaitForPullState");
    projectile.CrossFade("SK_Stickmans_Running_Anim", "SK_Stickmans_Running_Anim");
    // The runner's death or win can bring the thrower here straight from aiming, so the aim line
    // is hidden and collapsed here too.
    projectile.SetAimLine(false);
    const engine::Vec3 runner = projectile.RunnerPosition();
    projectile.SetAimLinePoints(runner, runner);
}

void ProjectileWaitForPullState::UpdateState(ProjectileThrower& projectile) {
    // A pass-through state: its first update already starts the pull.
    projectile.ChangeState(projectile.PullState);
}

// --- pull ---

void ProjectilePullState::EnterState(ProjectileThrower& projectile) {
    engine::Log::Write("Projectile entered PullState");
    projectile.CrossFade("SK_Stickmans_Pulling_R_Anim", "SK_Stickmans_Pulling_Both_Anim");
    timer = projectile.waitTime;
    rotationAngle = 0.0f;
}

void ProjectilePullState::UpdateState(ProjectileThrower& projectile) {
    const float dt = engine::Time::deltaTime();
    const float factor = FlightFactor(projectile, timer);
    // Follows the runner from frame to frame. The blades are drawn to a point one unit ahead of
    // it, and IdleState's entry makes the final jump into the hands.
    const engine::Vec3 goal = projectile.RunnerPosition() + engine::kForward * kPullStopAhead;
    for (engine::Object* blade : projectile.objectsToThrow) {
        if (!blade) continue;
        MoveToward(*blade, goal, factor);
        ProjectileThrower::Spin(*blade, rotationAngle, dt);
    }
    timer -= dt;
    if (timer <= 0.0f) {
        rotationAngle = 0.0f;
        // Entering IdleState first means that listeners of OnBladeReturned find the blades already
        // in the hands, with hit boxes and slash effects off.
        projectile.ChangeState(projectile.IdleState);
        HapticsHelper::MidLightPulse();
        FeedbackEvents::OnBladeReturned().Raise();
        // IdleState's entry starts no animation, so the pulling one is replaced here.
        projectile.CrossFade("SK_Stickmans_Running_Anim", "SK_Stickmans_Running_Anim");
        timer = projectile.waitTime;
    }
}

} // namespace Korvel
