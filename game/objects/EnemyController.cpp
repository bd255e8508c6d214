/*
 * Takes an enemy from its first frame to its death. The first frame resolves the layers, picks the
 * impact effect, settles the health and keeps a copy of it aside. Blade triggers then subtract
 * damage, refresh the label and raise the hit event, and a hit that leaves no health calls Die,
 * which hides the figure and may reveal the diamond. The first frame has to come before the hits,
 * because they are matched against the layer number resolved there.
 */
#include "game/objects/EnemyController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/data/Codecs.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/cues/FeedbackEvents.h"
#include "game/objects/CollectibleController.h"
#include "game/objects/EnemyUIController.h"
#include "game/objects/RunContext.h"
#include "game/player/ProjectileController.h"

namespace Korvel {

namespace {
// The layer of the gauntlet's enemies past the finish line.
constexpr const char* kLayerGauntlet = "LevelFinish";

void StopIfSet(engine::ParticleSystem* ps) {
    if (ps) ps->Stop();
}
void PlayIfSet(engine::ParticleSystem* ps) {
    if (ps) ps->Play();
}
} // namespace

void EnemyController::DescribeFields(engine::Fields<EnemyController>& f) {
    f.Field("nLayerPlayer", &EnemyController::nLayerPlayer);
    f.Field("nLayerBlade", &EnemyController::nLayerBlade);
    f.Field("body", &EnemyController::body);
    f.Field("collectible", &EnemyController::collectible);
    f.Field("enemyCanvas", &EnemyController::enemyCanvas);
    f.Field("willDropCollectible", &EnemyController::willDropCollectible);
    f.Field("healthPoint", &EnemyController::healthPoint);
    f.Field("healthPointHolder", &EnemyController::healthPointHolder);
    f.Field("particleSwordImpactPurple", &EnemyController::particleSwordImpactPurple);
    f.Field("particleSwordImpactGold", &EnemyController::particleSwordImpactGold);
    f.Field("deathParticle", &EnemyController::deathParticle);
}

// Level 5 gives 3.5, cut to 3. Level 1 gives 0.7, which would cut to 0 and is raised to 1; the
// same floor covers level 0, the number reported when there is no run record.
int32_t EnemyController::HealthForLevel(int32_t level) {
    const float product = static_cast<float>(level) * 0.7f;
    return std::max(static_cast<int32_t>(product), int32_t{1});
}

void EnemyController::OnCreate() {
    enemyUI = object().GetComponent<EnemyUIController>();
    myCollider = object().GetComponent<engine::CapsuleCollider>();
    enemyAnimator = object().GetComponentInChildren<engine::Animator>(true);
}

void EnemyController::OnFirstFrame() {
    nLayerPlayer = scene().LayerFromName(strLayerPlayer);
    nLayerBlade = scene().LayerFromName(strLayerBlade);
    nLayerGauntlet_ = scene().LayerFromName(kLayerGauntlet);
    if (willDropCollectible) {
        particleSystemToPlay = particleSwordImpactPurple;
    } else {
        particleSystemToPlay = particleSwordImpactGold;
        healthPoint = HealthForLevel(RunContext::LevelNumber());
    }
    // Copied after both branches, so it holds the settled health in either case. Hits lower
    // healthPoint but leave this copy alone, and Die computes the bonus from it.
    healthPointHolder = healthPoint;
    // None of the effects plays at the start.
    StopIfSet(particleSystemToPlay);
    StopIfSet(particleSwordImpactGold);
    StopIfSet(particleSwordImpactPurple);
}

void EnemyController::OnTriggerEnter(engine::Collider& other) {
    if (!RunContext::IsPlaying()) return;
    if (other.object().layer() != nLayerBlade) return;
    auto* blade = other.object().GetComponent<ProjectileController>();
    if (!blade) return;

    PlayIfSet(particleSystemToPlay);
    // The result may go below zero: health 2 hit for 5 becomes -3. The label clamps that to 0,
    // while the hit event carries the -3 as it is.
    healthPoint -= blade->damage;
    if (enemyUI) enemyUI->UpdateHealthText(healthPoint);
    FeedbackEvents::OnEnemyHit().Raise(EnemyHit{&object(), transform().position(), blade->damage, healthPoint,
                                                object().layer() == nLayerGauntlet_});
    if (healthPoint > 0) return;
    Die();
}

void EnemyController::Die() {
    PlayIfSet(deathParticle);
    if (enemyAnimator) enemyAnimator->CrossFade(kDeathAnim, 0.1f);
    // There is no separate dead flag, so the disabled collider is what ends the hits. A further
    // blade at zero health would run Die again and add the diamond bonus a second time.
    if (myCollider) myCollider->SetEnabled(false);
    if (body) body->SetActive(false);
    if (enemyCanvas) enemyCanvas->SetActive(false);
    if (!willDropCollectible || !collectible) return;
    collectible->SetActive(true);
    // The bonus is a whole-number division: a starting health of 40 adds 2, so a diamond worth 1
    // becomes worth 3, and a starting health of 17 adds nothing.
    if (auto* diamond = collectible->GetComponent<CollectibleController>())
        diamond->diamondToGive += DiamondBonus(healthPointHolder);
}

TB_REGISTER_COMPONENT(EnemyController, 0)

} // namespace Korvel
