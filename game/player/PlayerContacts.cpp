// The runner's contacts: gate effects on entering a gate's trigger, death on running into a
// standing enemy, the win (and the best gauntlet distance) on reaching a gauntlet enemy.
#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GamePhases.h"
#include "game/cues/FeedbackEvents.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerLinks.h"
#include "game/storage/StorageKeys.h"
#include "game/storage/StoredValues.h"

namespace Korvel {

namespace {
bool Playing() {
    GamePhases* phases = GamePhases::Current();
    return phases && phases->IsPlaying();
}
} // namespace

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    if (!Playing()) return;
    engine::Object& gate = other.object();
    if (gate.layer() != nLayerGate) return;
    engine::ParticleSystem* effect =
        PlayerLinks::IsSpecialGate(gate) ? specialGateParticles : normalGateParticles;
    if (effect) effect->Play();
}

void PlayerController::OnContactEnter(engine::Collider& other) {
    if (!Playing()) return;
    engine::Object& hit = other.object();
    if (hit.layer() == nLayerObstacle) {
        if (engine::Animator* enemy = PlayerLinks::EnemyAnimatorOf(hit))
            enemy->CrossFade(kEnemyAttackAnim, 0.1f);
        // Told before the death, so that whoever explains the loss knows it when the level fails.
        FeedbackEvents::OnRunnerKilled().Raise(hit.transform().position());
        ChangeState(DeadState);
    }
    if (hit.layer() == nLayerLevelFinish) {
        if (engine::Animator* enemy = PlayerLinks::EnemyAnimatorOf(hit))
            enemy->CrossFade(kEnemyAttackAnim, 0.1f);
        ChangeState(WinState);
        const float origin = goEndLevelManager ? goEndLevelManager->transform().position().z : 0.0f;
        RecordWinDistance(hit.transform().position().z - origin);
    }
}

void PlayerController::RecordWinDistance(float d) {
    engine::KeyValueStore& store = engine::Store();
    // With 24 stored, a distance of 30 replaces it, while 18 leaves both the store and winPosition
    // untouched. An equal distance is written again, which changes nothing in the store.
    if (StoredValues::GetFloat(StorageKeys::kWinPosZ) <= d) {
        winPosition.z = d;
        store.SetFloat(StorageKeys::kWinPosZ, d);
    }
}

} // namespace Korvel
