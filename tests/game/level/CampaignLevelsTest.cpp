// Levels past the authored list come from their own files, read into the running scene when a
// game first needs them; a missing or bad file meets the rule for levels past the end of the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/core/Random.h"
#include "engine/data/SceneLoader.h"
#include "engine/path/PathSpline.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoading.h"
#include "game/level/LevelSpawner.h"

namespace {

namespace fs = std::filesystem;
using Korvel::LevelChunk;
using Korvel::LevelSpawner;
using Korvel::LevelSpawnerData;

// A level file of one chunk: template @B in lane `lane` (0..2), standing at z 5 * lane + 5.
std::string OneChunk(int level, int lane) {
    std::string lanes[3] = {"null", "null", "null"};
    lanes[lane] = "\"@B\"";
    return "// a test level\n{\"type\": \"LevelSpawnerData\", \"name\": \"Level" + std::to_string(level) +
           "\", \"fields\": {\"walkLength\": 0, \"levelChunks\": [{\"obstacleChunks\": [" + lanes[0] + ", " +
           lanes[1] + ", " + lanes[2] + "], \"extraSpace\": " + std::to_string(5 * lane + 5) + "}]}}";
}

class CampaignLevelsTest : public ::testing::Test {
protected:
    engine::EngineScope scope;
    void SetUp() override {
        engine::Random::Seed(5);
        engine::SceneManager::SetAssetFiles(
            [](const std::string& file, const std::string& shown, engine::Scene& s, std::string& error) {
                const engine::LoadResult r = engine::LoadAssetFile(file, shown, s);
                error = r.error;
                return r.ok;
            });
        overlay = fs::temp_directory_path() /
                  ("tb-campaign-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(overlay / "assets/levels/campaign");
        engine::SceneManager::SetAssetOverlay(overlay.string());
        a = &scene.CreateTemplate("A");
        scene.CreateTemplate("B");
        finish = &scene.CreateObject("Finish");
        auto& o = scene.CreateObject("Spawner");
        spawner = o.AddComponent<LevelSpawner>();
        spawner->mainSpline = o.AddComponent<engine::PathSpline>();
        spawner->endLevelParentObject = finish;
        for (int i = 0; i < 2; ++i) { // two authored layouts of one chunk of A
            auto layout = std::make_unique<LevelSpawnerData>();
            layout->name = "Authored" + std::to_string(i);
            layout->levelChunks = {LevelChunk{{a}, 0.0f}};
            spawner->levels.push_back(&static_cast<LevelSpawnerData&>(scene.AddAsset(std::move(layout))));
        }
        scene.Start();
    }
    void TearDown() override {
        engine::SceneManager::SetAssetOverlay("");
        std::error_code ec;
        fs::remove_all(overlay, ec);
    }
    void Write(int level, const std::string& text) {
        std::ofstream(overlay / LevelSpawner::CampaignLevelFile(level)) << text;
    }
    // Name and z of the one object the last spawn made.
    std::pair<std::string, float> Spawned() const {
        if (spawner->spawnedObjects.empty()) return {"", 0.0f};
        const engine::Object* o = spawner->spawnedObjects.back();
        return {o->name(), o->transform().position().z};
    }

    fs::path overlay;
    engine::Scene scene;
    engine::Object* a = nullptr;
    engine::Object* finish = nullptr;
    LevelSpawner* spawner = nullptr;
};

TEST_F(CampaignLevelsTest, ALevelPastTheAuthoredOnesPlaysItsOwnFileReadOnce) {
    Write(3, OneChunk(3, 2));
    spawner->SpawnLevel(3, nullptr);
    EXPECT_EQ(spawner->currentDataLevelIndex, 2);
    EXPECT_EQ(Spawned(), std::make_pair(std::string("B"), 15.0f));
    EXPECT_FLOAT_EQ(spawner->spawnedObjects.back()->transform().position().x, 2.0f);
    const size_t assets = scene.assets().size();
    spawner->SpawnLevel(3, nullptr); // a replay reads nothing again
    EXPECT_EQ(scene.assets().size(), assets);
    EXPECT_EQ(spawner->currentDataLevelIndex, 2);
}

TEST_F(CampaignLevelsTest, AFileIsPlayedEvenWhenAnEarlierOneIsMissing) {
    Write(5, OneChunk(5, 1));
    spawner->SpawnLevel(5, nullptr);
    EXPECT_EQ(spawner->currentDataLevelIndex, 4);
    EXPECT_EQ(Spawned(), std::make_pair(std::string("B"), 10.0f));
}

TEST_F(CampaignLevelsTest, AMissingLevelDrawsAmongTheLayoutsThatFollowEachOther) {
    Write(3, OneChunk(3, 0));
    Write(4, OneChunk(4, 1));
    Write(6, OneChunk(6, 2)); // level 5 is missing: the list ends at 4 for the rule
    EXPECT_EQ(spawner->LayoutCount(), 4);
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) {
        spawner->SpawnLevel(5, nullptr);
        drawn.insert(spawner->currentDataLevelIndex);
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3})); // never the first layout, never level 6's
    // Past the end of the files the draw takes the campaign's files too.
    drawn.clear();
    for (int i = 0; i < 200; ++i) {
        spawner->SpawnLevel(9, nullptr);
        drawn.insert(spawner->currentDataLevelIndex);
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
}

TEST_F(CampaignLevelsTest, ABadFileLeavesNothingAndMeetsTheRule) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"not JSON", "{\"type\": "},
        {"an unknown template",
         "{\"type\": \"LevelSpawnerData\", \"name\": \"L\", \"fields\": {\"levelChunks\": "
         "[{\"obstacleChunks\": [\"@Nope\"]}]}}"},
        {"a field of the wrong kind",
         "{\"type\": \"LevelSpawnerData\", \"name\": \"L\", \"fields\": {\"walkLength\": \"far\"}}"},
    };
    int level = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(level, c.text);
        const size_t assets = scene.assets().size();
        for (int i = 0; i < 20; ++i) {
            spawner->spawnedObjects.clear();
            spawner->SpawnLevel(level, nullptr);
            EXPECT_EQ(scene.assets().size(), assets);
            EXPECT_EQ(spawner->currentDataLevelIndex, 1); // the one authored layout the rule may draw
            EXPECT_EQ(Spawned().first, "A");
        }
        fs::remove(overlay / LevelSpawner::CampaignLevelFile(level));
        ++level;
    }
}

} // namespace
