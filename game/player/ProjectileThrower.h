// ProjectileThrower: the runner's weapon. It owns the blades the runner carries (one at the start
// of every game, a second with the dual shot, two more with the spread shot, taken from the pool by
// layer "Blade") and runs the throw cycle through its five states: hold to aim, release to throw,
// the rope pulls the blades back, then they are ready again.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/player/ProjectileStates.h"

namespace engine {
class LineRenderer;
} // namespace engine

namespace Korvel {

class PlayerController;
class ProjectileController;

class ProjectileThrower : public engine::Component {
    TB_COMPONENT(ProjectileThrower)
public:
    static constexpr const char* kBladeLayer = "Blade";

    // The aim's reach: set to ProjectileThrowState::kStartPow when the aim starts, then, while the
    // finger stays down, raised by kPowStep twice over: once per frame (ProjectileThrowState::
    // UpdateState) and once per physics step (FixedUpdateState, while the last frame saw the finger
    // down), never above maxThrowPow. At 60 frames and 50 physics steps a second that is
    // 0.25 * (60 + 50) = 27.5 a second; a slower frame rate grows it more slowly.
    float throwPow = 0.0f;
    // The cap of throwPow: the range upgrade's value (UpgradesManager) plus what range gates add.
    float maxThrowPow = 10.0f;
    float waitTime = 2.0f; // seconds out, seconds back
    engine::LineRenderer* lineRenderer = nullptr;
    bool isHoldingTwoBlades = false;
    bool hasDualShot = false;
    bool hasSpreadShot = false;
    std::vector<engine::Object*> objectsToThrow;

    ProjectileBaseState* CurrentState = nullptr;
    ProjectileIdleState IdleState;
    ProjectilePullState PullState;
    ProjectileThrowState ThrowState;
    ProjectileThrowedState ThrowedState;
    ProjectileWaitForPullState WaitForPullState;

    // Name of CurrentState ("IdleState", "ThrowState", ...), kept for dumps and traces.
    std::string currentStateName;

    static void DescribeFields(engine::Fields<ProjectileThrower>& f);

    void OnCreate() override;
    void OnActivate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    void ChangeState(ProjectileBaseState& state);
    void AddDualShot();
    void AddSpreadShot();

    // What the states share.
    engine::Vec3 RunnerPosition() const;
    // The hand point of blade i: right hand for even i, left for odd.
    engine::Object* HandFor(size_t index) const;
    void CrossFade(const char* oneBlade, const char* twoHands) const;
    void SetAimLine(bool on);
    void SetAimLinePoints(const engine::Vec3& a, const engine::Vec3& b);
    // The tilt of idle and aim: the rotation goal from the steering flags.
    engine::Vec3 TiltGoal() const;
    // The spin of the thrown and pull states: angle += 100 * dt, then the blade turns by it.
    static void Spin(engine::Object& blade, float& rotationAngle, float dt);

private:
    ProjectileController* AddProjectileFromPool();
    void OnPrepareNewGame(bool bIsRematch);
    void OnStatsChanged();
};

} // namespace Korvel
