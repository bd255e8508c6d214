/*
 * Turns the runner's touch into diamonds for the run. The first frame resolves the player's layer
 * number, and a trigger entry is then checked against the state of the run and against that layer
 * before it has an effect. A touch that passes goes through haptics, particles, the scaled payout
 * to LevelOutcome, the picked event and the shrink tween, in that order and within one callback.
 */
#include "game/objects/CollectibleController.h"

#include "engine/core/Saturating.h"
#include "engine/data/Codecs.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/LevelOutcome.h"
#include "game/cues/FeedbackEvents.h"
#include "game/cues/HapticsHelper.h"
#include "game/objects/RunContext.h"
#include "game/upgrades/UpgradesManager.h"

namespace Korvel {

void CollectibleController::DescribeFields(engine::Fields<CollectibleController>& f) {
    f.Field("nLayerPlayer", &CollectibleController::nLayerPlayer);
    f.Field("collectibleBody", &CollectibleController::collectibleBody);
    f.Field("diamondToGive", &CollectibleController::diamondToGive);
    f.Field("diamondCollectParticle", &CollectibleController::diamondCollectParticle);
    f.Field("diamondIdleParticle", &CollectibleController::diamondIdleParticle);
}

void CollectibleController::OnCreate() {
    // The tween system is made now, not inside a trigger callback during the physics step.
    engine::TweenSystem::Of(scene());
}

void CollectibleController::OnFirstFrame() {
    nLayerPlayer = scene().LayerFromName(strLayerPlayer);
}

void CollectibleController::OnTriggerEnter(engine::Collider& other) {
    if (!RunContext::IsPlaying() || !RunContext::RunnerIsEnabled()) return;
    if (other.object().layer() != nLayerPlayer) return;

    HapticsHelper::CollectibleGrabbed();
    if (diamondCollectParticle) diamondCollectParticle->Play();
    if (diamondIdleParticle) diamondIdleParticle->Stop();

    const UpgradesManager* upgrades = UpgradesManager::Instance();
    // Without an upgrades manager the factor is 1, so a value of 3 pays 3; with an income of 2 it
    // pays 6. The product is stored before LevelOutcome is told, so the run receives the scaled
    // amount.
    diamondToGive = engine::Saturating::Mul(diamondToGive, upgrades ? upgrades->_income : 1);
    if (LevelOutcome* outcome = LevelOutcome::Current()) outcome->DiamondIncreased(diamondToGive);
    FeedbackEvents::OnDiamondPicked().Raise(transform().position());

    if (collectibleBody)
        engine::TweenSystem::Of(scene()).ScaleLocal(collectibleBody->transform(), engine::Vec3(0.0f), 1.0f);
}

TB_REGISTER_COMPONENT(CollectibleController, 0)

} // namespace Korvel
