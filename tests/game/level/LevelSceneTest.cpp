// The authored level content loaded as a scene: the fifteen layouts, the themes, the pool's blade
// group and the finish group with its gauntlet, built game after game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/EngineScope.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/fx/Material.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "game/hub/GameMotor.h"
#include "game/hub/LevelManager.h"
#include "game/level/EndLevelEnemyManager.h"
#include "game/level/LevelSpawner.h"
#include "game/level/PoolingManager.h"

namespace Korvel {
namespace {

// Loads the authored level scene from disk and plays its setup through the real managers, without
// a runner. The first started frame builds level one; the second test then drives the motor
// through all fifteen levels in the same scene. Expected numbers come mostly from the loaded
// layouts themselves, so the tests check how layout, environment, finish and gauntlet agree and
// not fixed positions. The store starts empty, which is why the first game is level one.
const std::string kSource = TB_SOURCE_DIR;
const std::string kScene = "tests/scenarios/level/level_game.json";

class LevelSceneTest : public ::testing::Test {
protected:
    engine::EngineScope scope;
    void SetUp() override {
        engine::Random::Seed(42);
        engine::SetStore(&store);
        engine::Log::AddSink(&log);
        const engine::LoadResult result = engine::LoadSceneFile(kSource + "/" + kScene, scene, kScene);
        // A fatal failure here skips the test body, but TearDown still runs, so the sink added
        // above is removed in that case too.
        ASSERT_TRUE(result.ok) << result.error;
    }
    void TearDown() override {
        // The scene is cleared while the sink and store still exist, because its components may
        // use both on the way out.
        scene.Clear();
        engine::Log::RemoveSink(&log);
    }

    // Chunk objects the layout of a level places (every non-empty lane).
    static int LaneObjects(const LevelSpawnerData& layout) {
        // An empty lane is a null pointer and adds nothing, so a chunk of {a, null, b} counts as
        // 2.
        int n = 0;
        for (const LevelChunk& c : layout.levelChunks)
            for (engine::Object* o : c.obstacleChunks)
                n += o ? 1 : 0;
        return n;
    }

    engine::MemoryStore store;
    engine::CaptureSink log;
    engine::Scene scene{"game"};
};

TEST_F(LevelSceneTest, FirstGameBuildsLevelOneWithTheGauntletPastTheFinish) {
    scene.Start();
    scene.Frame(1.0 / 60.0);
    LevelManager* manager = LevelManager::Instance();
    LevelSpawner* spawner = LevelSpawner::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(GameMotor::Instance()->GetState(), GameState::PLAYING);
    ASSERT_EQ(spawner->levels.size(), 15u);
    EXPECT_EQ(spawner->currentDataLevelIndex, 0);
    // The 3 are the gauntlet groups, which are parented to the same holder as the level's chunk
    // objects.
    EXPECT_EQ(manager->trLevelEnvironmentHolder->childCount(), LaneObjects(*spawner->levels[0]) + 3);
    EXPECT_EQ(manager->aLevelThemes.size(), 4u);
    EXPECT_EQ(scene.FindAsset<engine::Material>("Sky")->GetColor("_TintColor"),
              manager->chosenlevelTheme.acolSkyboxColors[1].ToColor());
    EXPECT_EQ(PoolingManager::Instance()->listPooledObjects.size(), 4u);
    EXPECT_NE(PoolingManager::Instance()->GetPooledObject("Blade", ""), nullptr);

    auto* gauntlet = scene.FindComponent<EndLevelEnemyManager>();
    ASSERT_EQ(gauntlet->endLevelEnemies.size(), 3u);
    const float finishZ = scene.Find("/Level/Finish")->transform().position().z;
    EXPECT_FLOAT_EQ(gauntlet->endLevelEnemies[0]->transform().position().z, finishZ + 10.0f);
    // The guard stands behind the third and last group, so a run has to pass all the groups to
    // reach it.
    EXPECT_GT(scene.Find("/Level/Finish/Gauntlet/FinishGuard")->transform().position().z,
              gauntlet->endLevelEnemies[2]->transform().position().z);
    EXPECT_FALSE(scene.Find("/Level/Finish/Gauntlet/PersonalBest")->activeSelf());
}

TEST_F(LevelSceneTest, EveryLayoutBuildsWholeInItsLevelAndEndsBeforeTheFinish) {
    scene.Start();
    scene.Frame(1.0 / 60.0);
    LevelManager* manager = LevelManager::Instance();
    LevelSpawner* spawner = LevelSpawner::Instance();
    GameMotor* motor = GameMotor::Instance();
    for (int level = 1; level <= 15; ++level) {
        manager->datas->nLevelNumber = level;
        // The running game is finished before the next one is prepared, and the frame after that
        // lets the change take effect before anything is read.
        motor->FinishGame(false);
        motor->PrepareNewGame(true); // a rematch keeps the level number set above
        scene.Frame(1.0 / 60.0);
        const LevelSpawnerData& layout = *spawner->levels[static_cast<size_t>(level - 1)];
        EXPECT_EQ(spawner->currentDataLevelIndex, level - 1);
        // All levels share one scene, so the exact count also proves that the previous level's
        // chunks and groups have left the holder.
        EXPECT_EQ(manager->trLevelEnvironmentHolder->childCount(), LaneObjects(layout) + 3) << level;
        float lastZ = 0.0f;
        // The level's chunk objects are the environment's children other than the gauntlet groups.
        auto* gauntlet = scene.FindComponent<EndLevelEnemyManager>();
        const auto& groups = gauntlet->endLevelEnemies;
        // The groups stand past the finish, so counting them in would push lastZ beyond it and
        // break the check below.
        for (engine::Transform* child : manager->trLevelEnvironmentHolder->children())
            if (std::find(groups.begin(), groups.end(), &child->object()) == groups.end())
                lastZ = std::max(lastZ, child->position().z);
        const float finishZ = scene.Find("/Level/Finish")->transform().position().z;
        // More than one full walk length must lie between the last chunk object and the finish.
        EXPECT_GT(finishZ, lastZ + layout.walkLength) << level;
        EXPECT_GE(layout.levelChunks.size(), 7u) << level;
    }
    // The last game was level 15, and the marker is shown from level two on.
    EXPECT_TRUE(scene.Find("/Level/Finish/Gauntlet/PersonalBest")->activeSelf());
}

} // namespace
} // namespace Korvel
