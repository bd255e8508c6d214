// PlayerController: the runner. It decides when the run begins (the first press outside the user
// interface), drives the runner's four states and their animations, and reacts to the runner's
// contacts: a standing enemy kills it, a gauntlet enemy past the finish wins the level (and may
// record a new best gauntlet distance under "WinPosZ"), a gate plays a gate effect. Its
// `upgradeParticles` are its face to the upgrades, RunnerUpgradeEffect (game/upgrades).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/player/PlayerStates.h"
#include "game/upgrades/RunnerUpgradeEffect.h"

namespace engine {
class Animator;
class ParticleSystem;
} // namespace engine

namespace Korvel {

class PlayerMovementController;
class ProjectileThrower;

class PlayerController : public engine::Component, public RunnerUpgradeEffect {
    TB_COMPONENT(PlayerController)
    TB_SINGLETON(PlayerController)
public:
    static constexpr const char* strLayerObstacle = "Obstacle";
    static constexpr const char* strLayerLevelFinish = "LevelFinish";
    static constexpr const char* strLayerGate = "Gate";

    static constexpr const char* kIdleAnim = "SK_Stickmans_Idle_Anim";
    static constexpr const char* kRunningAnim = "SK_Stickmans_Running_Anim";
    static constexpr const char* kDeathAnim = "SK_Stickmans_Death_Anim";
    static constexpr const char* kWinAnim = "SK_Stickmans_Win_Anim";
    static constexpr const char* kEnemyAttackAnim = "SK_Stickmans_SwordAttack_Anim";

    int32_t nLayerObstacle = -1;
    int32_t nLayerLevelFinish = -1;
    int32_t nLayerGate = -1;

    PlayerMovementController* movementController = nullptr;
    ProjectileThrower* projectileThrower = nullptr;
    engine::Object* rightHand = nullptr;
    engine::Object* leftHand = nullptr;
    bool bIsEnabled = false;

    PlayerBaseState* CurrentState = nullptr;
    PlayerIdleState IdleState;
    PlayerDeadState DeadState;
    PlayerLevelWinState WinState;
    PlayerRunState RunState;

    engine::Animator* playerAnimator = nullptr;
    engine::ParticleSystem* specialGateParticles = nullptr;
    engine::ParticleSystem* normalGateParticles = nullptr;
    engine::Vec3 winPosition{0.0f};
    engine::Object* goEndLevelManager = nullptr;
    // Name of CurrentState ("IdleState", "RunState", ...), kept for dumps and traces.
    std::string currentStateName;

    static void DescribeFields(engine::Fields<PlayerController>& f);

    void OnCreate() override;
    void OnActivate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnContactEnter(engine::Collider& other) override;

    void ChangeState(PlayerBaseState& state);
    // Back to the world origin with no turn; bindable in the scene, no caller in code.
    void MoveToStartPosition();

    // A win at gauntlet distance d: stores d as the best when the stored best is at most d.
    void RecordWinDistance(float d);

    // Helpers the states share.
    void SetFollowerSpeed(float speed);
    float RunSpeed() const;
    void CrossFade(const char* animation, float duration);

private:
    void OnPrepareNewGame(bool bIsRematch);
};

} // namespace Korvel
