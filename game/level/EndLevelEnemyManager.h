// EndLevelEnemyManager: the gauntlet past the finish. On every prepared game it creates the enemy
// groups one behind the other under the level's environment holder, each tougher than the one
// before, and from level 2 on shows the best distance ever reached into the gauntlet.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"

namespace Korvel {

class EndLevelEnemyManager : public engine::Component {
    TB_COMPONENT(EndLevelEnemyManager)
public:
    engine::Object* personalBestText = nullptr;
    engine::Object* endLevelChunkToSpawn = nullptr;
    int32_t enemyChunkCount = 3;
    float distanceBtwChunks = 4.0f;
    int32_t healthIncrement = 4;
    std::vector<engine::Object*> endLevelEnemies;

    static void DescribeFields(engine::Fields<EndLevelEnemyManager>& f);

    // Must come after LevelManager's activation: its prepare handler has to run first.
    void OnActivate() override;

    // Builds the groups for a level (the prepare handler, with the run record's level number and
    // LevelManager's environment holder).
    void SpawnGauntlet(int32_t nLevelNumber, engine::Transform* holder);

private:
    void OnPrepareNewGame(bool bIsRematch);
};

} // namespace Korvel
