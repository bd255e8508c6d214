// The blade thrower's five states: idle (blades in the hands, tilting with the steering), aim
// (power grows while the finger stays down, an aim line shows the reach), thrown (the blades fly
// out, spinning), wait for pull (one frame) and pull (the blades fly back, spinning).
#pragma once

#include "engine/core/Math.h"

namespace Korvel {

class ProjectileThrower;

class ProjectileBaseState {
public:
    virtual ~ProjectileBaseState() = default;
    virtual void EnterState(ProjectileThrower& projectile) = 0;
    virtual void UpdateState(ProjectileThrower& projectile) = 0;
    virtual void FixedUpdateState(ProjectileThrower& projectile) = 0;
};

class ProjectileIdleState : public ProjectileBaseState {
public:
    engine::Vec3 rotationVector{0.0f};
    void EnterState(ProjectileThrower& projectile) override;
    void UpdateState(ProjectileThrower& projectile) override;
    void FixedUpdateState(ProjectileThrower&) override {}
};

class ProjectileThrowState : public ProjectileBaseState {
public:
    static constexpr float kStartPow = 10.0f;
    // Added to the thrower's throwPow per frame and again per physics step while the finger is down.
    static constexpr float kPowStep = 0.25f;
    // The aim line ends this much short of where the blades land.
    static constexpr float kAimLineShortfall = 3.0f;

    engine::Vec3 rotationVector{0.0f};
    float timer = 0.0f;
    bool bInputExists = false;
    void EnterState(ProjectileThrower& projectile) override;
    void UpdateState(ProjectileThrower& projectile) override;
    void FixedUpdateState(ProjectileThrower& projectile) override;
};

class ProjectileThrowedState : public ProjectileBaseState {
public:
    static constexpr float kSideDistance = 4.0f;
    static constexpr float kDualShotOffset = 1.5f;

    float timer = 0.0f;
    float rotationAngle = 0.0f;
    engine::Vec3 target{0.0f};
    void EnterState(ProjectileThrower& projectile) override;
    void UpdateState(ProjectileThrower& projectile) override;
    void FixedUpdateState(ProjectileThrower&) override {}
};

class ProjectileWaitForPullState : public ProjectileBaseState {
public:
    void EnterState(ProjectileThrower& projectile) override;
    void UpdateState(ProjectileThrower& projectile) override;
    void FixedUpdateState(ProjectileThrower&) override {}
};

class ProjectilePullState : public ProjectileBaseState {
public:
    float timer = 0.0f;
    float rotationAngle = 0.0f;
    void EnterState(ProjectileThrower& projectile) override;
    void UpdateState(ProjectileThrower& projectile) override;
    void FixedUpdateState(ProjectileThrower&) override {}
};

} // namespace Korvel
