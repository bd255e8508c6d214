// EnemyController: a stick-figure enemy standing in a lane or in a gauntlet group. It holds the
// enemy's health points, takes each blade's damage off them while the game is played, and at zero
// or below dies: death effect and animation, collider off, figure and health label hidden, and,
// when it is marked to drop one, its diamond revealed with a bonus for its starting health.
// The runner's collision with a standing enemy is the runner's business (PlayerController), which
// also plays the enemy's attack animation through `enemyAnimator`.
//
// Invariants: once dead an enemy never stands again (its collider stays off until the level is
// cleared). Plain enemies take their health from the level number on their first frame; enemies
// that drop a diamond keep the health they were given (a gauntlet group assigns it before).
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class Animator;
class CapsuleCollider;
class ParticleSystem;
} // namespace engine

namespace Korvel {

class EnemyUIController;

class EnemyController : public engine::Component {
    TB_COMPONENT(EnemyController)
public:
    static constexpr const char* strLayerPlayer = "Player";
    static constexpr const char* strLayerBlade = "Blade";
    static constexpr const char* kDeathAnim = "SK_Stickmans_Death_Anim";

    int32_t nLayerPlayer = -1;
    int32_t nLayerBlade = -1;

    engine::Object* body = nullptr;
    // The diamond this enemy reveals on death; inactive until then.
    engine::Object* collectible = nullptr;
    engine::Object* enemyCanvas = nullptr;
    engine::CapsuleCollider* myCollider = nullptr;

    bool willDropCollectible = false;
    int32_t healthPoint = 2;
    // The health at the start, for the diamond bonus.
    int32_t healthPointHolder = 0;

    EnemyUIController* enemyUI = nullptr;
    engine::Animator* enemyAnimator = nullptr;
    engine::ParticleSystem* particleSwordImpactPurple = nullptr;
    engine::ParticleSystem* particleSwordImpactGold = nullptr;
    engine::ParticleSystem* deathParticle = nullptr;
    engine::ParticleSystem* particleSystemToPlay = nullptr;

    static void DescribeFields(engine::Fields<EnemyController>& f);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Health of an enemy that drops nothing at a level: level x 0.7 (single precision), truncated,
    // at least 1.
    static int32_t HealthForLevel(int32_t level);
    // The diamond bonus of a dying enemy for its starting health.
    static int32_t DiamondBonus(int32_t startingHealth) { return startingHealth / 18; }

private:
    int32_t nLayerGauntlet_ = -1; // the gauntlet's layer, for the hit feedback
    void Die();
};

} // namespace Korvel
