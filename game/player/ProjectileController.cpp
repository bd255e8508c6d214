/*
 * Keeps a blade's damage, visible model and rope in step with the upgrades, the level number and
 * the blade's own activation. Damage is read again on activation, on each stats change and for
 * each new game, while the model is chosen again on activation and for a new game. The rope is
 * switched on and off together with the blade.
 */
#include "game/player/ProjectileController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/data/Codecs.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeConnection.h"
#include "engine/scene/Object.h"
#include "game/core/GamePhases.h"
#include "game/core/RunRecord.h"
#include "game/player/BladeModels.h"
#include "game/upgrades/UpgradesManager.h"

namespace Korvel {

TB_REGISTER_COMPONENT(ProjectileController, 0)

namespace {
// Callers pass the present damage as the fallback, so without an UpgradesManager the blade keeps
// its own value.
int32_t UpgradedDamage(int32_t fallback) {
    UpgradesManager* upgrades = UpgradesManager::Instance();
    return upgrades ? upgrades->_damage : fallback;
}
} // namespace

void ProjectileController::DescribeFields(engine::Fields<ProjectileController>& f) {
    f.Field("isGoingLeft", &ProjectileController::isGoingLeft);
    f.Field("isGoingRight", &ProjectileController::isGoingRight);
    f.Field("bladeBodies", &ProjectileController::bladeBodies);
    f.Field("damage", &ProjectileController::damage);
    f.Field("particleSlashFrenzy", &ProjectileController::particleSlashFrenzy);
    f.Field("rope", &ProjectileController::rope);
}

void ProjectileController::OnCreate() {
    // Looked up once, so a rope assigned after creation would not update rcHand, and
    // SetHandTransform would go on using the earlier result.
    rcHand = rope ? rope->object().GetComponent<engine::RopeConnection>() : nullptr;
}

void ProjectileController::OnActivate() {
    damage = UpgradedDamage(damage);
    if (UpgradesManager* upgrades = UpgradesManager::Instance())
        Subscribe<&ProjectileController::OnStatsChanged>(upgrades->OnStatsChanged);
    if (GamePhases* phases = GamePhases::Current())
        Subscribe<&ProjectileController::OnPrepareNewGame>(phases->OnPrepareNewGame);
    CheckWhichSwordIsActive();
    if (rope) rope->SetEnabled(true);
}

void ProjectileController::OnDeactivate() {
    if (rope) rope->SetEnabled(false);
}

void ProjectileController::SetHandTransform(engine::Transform* trHand) {
    if (rcHand) rcHand->SetTarget(trHand);
}

void ProjectileController::OnStatsChanged() {
    damage = UpgradedDamage(damage);
}

void ProjectileController::OnPrepareNewGame(bool) {
    damage = UpgradedDamage(damage);
    CheckWhichSwordIsActive();
}

void ProjectileController::CheckWhichSwordIsActive() {
    const RunRecord* record = RunRecord::Current();
    // Without a run record the model for level 0 is shown.
    const int n = record ? record->GetCurrentLevel() : 0;
    engine::Log::Write("CURRENT LEVEL FROM BLADES " + std::to_string(n));
    for (engine::Object* body : bladeBodies)
        if (body) body->SetActive(false);
    const size_t chosen = static_cast<size_t>(BladeModelForLevel(n));
    // All bodies were switched off above, so at most one is visible. An index past the list or an
    // empty slot leaves none; a negative index becomes a huge size_t and fails the same bound
    // test.
    if (chosen < bladeBodies.size() && bladeBodies[chosen]) bladeBodies[chosen]->SetActive(true);
}

} // namespace Korvel
