/*
 * Places the enemy groups at the end of a level, and the marker of the personal best, whenever a
 * game is prepared. The level number and the parent come from RunRecord and LevelScenery, with
 * level 1 and no parent as fallbacks. Each group is a copy of one template, with its offset and
 * extra health worked out from its index.
 */
#include "game/level/EndLevelEnemyManager.h"

#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GamePhases.h"
#include "game/core/RunRecord.h"
#include "game/level/EndLevelEnemyController.h"
#include "game/level/LevelScenery.h"
#include "game/storage/StorageKeys.h"
#include "game/storage/StoredValues.h"

namespace Korvel {

void EndLevelEnemyManager::OnActivate() {
    if (GamePhases* phases = GamePhases::Current())
        Subscribe<&EndLevelEnemyManager::OnPrepareNewGame>(phases->OnPrepareNewGame);
}

// Has to run after LevelManager's handler of the same event, which empties the environment holder:
// groups spawned before that would be destroyed with the old level.
void EndLevelEnemyManager::OnPrepareNewGame(bool) {
    const RunRecord* record = RunRecord::Current();
    const int32_t level = record ? record->GetCurrentLevel() : 1;
    LevelScenery* scenery = LevelScenery::Current();
    SpawnGauntlet(level, scenery ? scenery->trLevelEnvironmentHolder : nullptr);
}

void EndLevelEnemyManager::SpawnGauntlet(int32_t nLevelNumber, engine::Transform* holder) {
    // Only the pointers are dropped here; the old groups are children of the holder and go when
    // LevelManager clears it.
    endLevelEnemies.clear();
    if (endLevelChunkToSpawn) {
        const engine::Vec3 origin = transform().position();
        for (int32_t a = 0; a < enemyChunkCount; ++a) {
            engine::Object& group =
                scene().CreateCopy(*endLevelChunkToSpawn, origin, engine::IdentityQuat(), holder);
            endLevelEnemies.push_back(&group);
            // Group 0 stays at this object's position. With a distance of 10, groups 1 and 2 stand
            // 10 and 20 ahead of it.
            group.transform().Translate(engine::kForward * (distanceBtwChunks * static_cast<float>(a)));
            // The group hands its health to its enemies on its first frame, so the increase must
            // be in place before then. From a template health of 6 and an increment of 2, the
            // groups get 6, 8 and 10.
            if (auto* groupController = group.GetComponent<EndLevelEnemyController>())
                groupController->enemyHealth += healthIncrement * a;
        }
    }
    // On level 1 the marker is left as it is; from level 2 on it is shown at the stored position.
    if (nLevelNumber >= 2 && personalBestText) {
        personalBestText->SetActive(true);
        const float best = StoredValues::GetFloat(StorageKeys::kWinPosZ);
        personalBestText->transform().SetLocalPosition(engine::Vec3(-3.5f, 0.0f, best));
    }
}

TB_REGISTER_COMPONENT(EndLevelEnemyManager, 0)

void EndLevelEnemyManager::DescribeFields(engine::Fields<EndLevelEnemyManager>& f) {
    f.Field("personalBestText", &EndLevelEnemyManager::personalBestText);
    f.Field("endLevelChunkToSpawn", &EndLevelEnemyManager::endLevelChunkToSpawn);
    f.Field("enemyChunkCount", &EndLevelEnemyManager::enemyChunkCount, engine::Range{0, 100});
    f.Field("distanceBtwChunks", &EndLevelEnemyManager::distanceBtwChunks, engine::Range{-1000, 1000});
    f.Field("healthIncrement", &EndLevelEnemyManager::healthIncrement);
}

} // namespace Korvel
