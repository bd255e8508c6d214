// The spawner's path, finish placement and chunk positions for hand-drawn layouts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/path/PathSpline.h"
#include "engine/scene/Scene.h"
#include "game/level/LevelSpawner.h"

namespace {

using engine::Vec3;
using Korvel::LevelChunk;
using Korvel::LevelSpawner;
using Korvel::LevelSpawnerData;

// Feeds small layouts to the spawner and checks the path, the finish and the chunk objects it
// produces. AddLayout registers a layout with the scene and appends it to the spawner's levels;
// SpawnLevel then picks one by level number, counting from 1, and fills spawnedObjects, the spline
// and the finish position. Layouts are picked by their place in the list, so tests that try
// several cases empty the list between them. The random seed is fixed because levels past the end
// of the list are drawn at random.
class LevelSpawnerTest : public ::testing::Test {
protected:
    engine::EngineScope scope;
    void SetUp() override {
        engine::Random::Seed(11);
        a = &scene.CreateTemplate("A");
        b = &scene.CreateTemplate("B");
        finish = &scene.CreateObject("Finish");
        holder = &scene.CreateObject("Environment");
        auto& spawnerObject = scene.CreateObject("Spawner");
        spawner = spawnerObject.AddComponent<LevelSpawner>();
        spline = spawnerObject.AddComponent<engine::PathSpline>();
        spawner->mainSpline = spline;
        spawner->endLevelParentObject = finish;
        scene.Start();
    }

    // The scene takes ownership of the layout, while levels holds plain pointers to it. The
    // returned reference therefore stays usable after the call, and a test can still change the
    // layout before spawning.
    LevelSpawnerData& AddLayout(std::vector<LevelChunk> chunks, float walkLength = 20.0f,
                                float laneDistance = 2.0f) {
        auto layout = std::make_unique<LevelSpawnerData>();
        layout->name = "Layout" + std::to_string(spawner->levels.size());
        layout->levelChunks = std::move(chunks);
        layout->walkLength = walkLength;
        layout->laneDistance = laneDistance;
        auto& added = static_cast<LevelSpawnerData&>(scene.AddAsset(std::move(layout)));
        spawner->levels.push_back(&added);
        return added;
    }

    std::vector<float> SpawnedZ() const {
        std::vector<float> z;
        for (engine::Object* o : spawner->spawnedObjects)
            z.push_back(o->transform().position().z);
        return z;
    }

    engine::Scene scene;
    engine::Object* a = nullptr;
    engine::Object* b = nullptr;
    engine::Object* finish = nullptr;
    engine::Object* holder = nullptr;
    LevelSpawner* spawner = nullptr;
    engine::PathSpline* spline = nullptr;
};

TEST_F(LevelSpawnerTest, FiveEvenChunksFromTheOrigin) {
    AddLayout(std::vector<LevelChunk>(5, LevelChunk{{a}, 0.0f}));
    spawner->SpawnLevel(1, &holder->transform());

    // The span is 5 chunks * 20 = 100, which gives 14 points, plus the 50 that run on past the
    // level. Point 63 at z 630 shows a spacing of 10.
    EXPECT_EQ(spawner->totalPointCount, 64);
    ASSERT_EQ(spline->pointCount(), 64);
    EXPECT_EQ(spline->GetPoint(0).position, Vec3(0, 0, 0));
    EXPECT_EQ(spline->GetPoint(63).position, Vec3(0, 0, 630));
    EXPECT_FLOAT_EQ(spline->GetPoint(5).size, 0.9f);
    EXPECT_EQ(finish->transform().position(), Vec3(0, 0, 120));
    EXPECT_EQ(SpawnedZ(), (std::vector<float>{0, 20, 40, 60, 80}));
    for (engine::Object* o : spawner->spawnedObjects)
        EXPECT_EQ(o->transform().parent(), &holder->transform());
}

TEST_F(LevelSpawnerTest, ExtraSpacePushesLaterChunksAndLengthensThePath) {
    spawner->startPosition = Vec3(0, 0, 10);
    // The span is 10 (start) + 15 (extras) + 3 * 20 = 85, hence 12 + 50 = 62 points.
    LevelSpawnerData& layout =
        AddLayout({LevelChunk{{a}, 5.0f}, LevelChunk{{a}, 0.0f}, LevelChunk{{a}, 10.0f}});
    layout.totalExtraSpace = 99.0f; // an authored value is never used
    spawner->SpawnLevel(1, &holder->transform());

    EXPECT_FLOAT_EQ(layout.totalExtraSpace, 15.0f);
    EXPECT_EQ(spawner->totalPointCount, 62);
    EXPECT_EQ(finish->transform().position(), Vec3(0, 0, 100));
    // A chunk's extra space comes before the chunk itself: 10 + 5 = 15, then 15 + 20 + 0 = 35,
    // then 35 + 20 + 10 = 65.
    EXPECT_EQ(SpawnedZ(), (std::vector<float>{15, 35, 65}));
    EXPECT_EQ(spline->GetPoint(0).position,
              Vec3(0, 0, 0)); // the path starts at the origin whatever the start

    // A sum added on top of the old value would read 30 here.
    spawner->SpawnLevel(1, &holder->transform()); // recomputing gives the same sum
    EXPECT_FLOAT_EQ(layout.totalExtraSpace, 15.0f);
}

TEST_F(LevelSpawnerTest, LanesKeepTheFixedShiftOfMinusTwo) {
    struct Case {
        float laneDistance;
        std::vector<float> x;
    };
    // Lane x is the lane index times the lane distance, minus 2. At distance 3, lane 2 lands on 2
    // * 3 - 2 = 4, so the lanes are centred on zero only when the distance is 2.
    for (const Case& c : {Case{2.0f, {-2.0f, 2.0f}}, Case{3.0f, {-2.0f, 4.0f}}}) {
        // Level 1 means the first entry; without this the second case would build the first case's
        // layout again.
        spawner->levels.clear();
        spawner->spawnedObjects.clear();
        AddLayout({LevelChunk{{a, nullptr, b}, 0.0f}}, 20.0f, c.laneDistance);
        spawner->SpawnLevel(1, &holder->transform());
        // The null middle lane spawns nothing but keeps its place: b is the second object, yet it
        // stands at lane 2.
        ASSERT_EQ(spawner->spawnedObjects.size(), 2u);
        EXPECT_FLOAT_EQ(spawner->spawnedObjects[0]->transform().position().x, c.x[0]);
        EXPECT_FLOAT_EQ(spawner->spawnedObjects[1]->transform().position().x, c.x[1]);
        EXPECT_EQ(spawner->spawnedObjects[0]->name(), "A");
        EXPECT_EQ(spawner->spawnedObjects[1]->name(), "B");
    }
    // The middle lane of a three-lane layout at distance 3.
    spawner->levels.clear();
    spawner->spawnedObjects.clear();
    AddLayout({LevelChunk{{a, a, a}, 0.0f}}, 20.0f, 3.0f);
    spawner->SpawnLevel(1, nullptr);
    EXPECT_FLOAT_EQ(spawner->spawnedObjects[1]->transform().position().x, 1.0f);
}

TEST_F(LevelSpawnerTest, PointCountTruncatesTheSpan) {
    // start z + extras + walk x chunks = 85 gives 12 + 50 points; 95 gives 13 + 50. A start far
    // behind (a span below zero) still gives the points past the level, never a negative count.
    struct Case {
        float startZ;
        int points;
    };
    for (const Case& c : {Case{25.0f, 62}, Case{35.0f, 63}, Case{-100.0f, 50}, Case{-10000.0f, 50}}) {
        spawner->levels.clear();
        spawner->startPosition = Vec3(0, 0, c.startZ);
        // Chunks without lanes place no objects but still take up their walk length, here 3 * 20 =
        // 60.
        AddLayout(std::vector<LevelChunk>(3, LevelChunk{{}, 0.0f}));
        spawner->SpawnLevel(1, nullptr);
        EXPECT_EQ(spawner->totalPointCount, c.points) << c.startZ;
    }
}

TEST_F(LevelSpawnerTest, LevelsPastTheListDrawFromTheSecondLayoutOn) {
    for (int i = 0; i < 10; ++i)
        AddLayout({LevelChunk{{a}, 0.0f}});
    // While the list is long enough the level number maps straight to its index, 4 to 3.
    spawner->SpawnLevel(4, nullptr);
    EXPECT_EQ(spawner->currentDataLevelIndex, 3);
    // Levels 11 to 13 all lie past the ten layouts. 200 draws over nine candidates give about 22
    // each, enough for every one to turn up, and the fixed seed keeps the outcome the same on each
    // run.
    std::vector<int> seen(10, 0);
    for (int i = 0; i < 200; ++i) {
        spawner->SpawnLevel(11 + i % 3, nullptr);
        ASSERT_GE(spawner->currentDataLevelIndex, 1);
        ASSERT_LE(spawner->currentDataLevelIndex, 9);
        ++seen[static_cast<size_t>(spawner->currentDataLevelIndex)];
    }
    EXPECT_EQ(seen[0], 0);
    for (int i = 1; i < 10; ++i)
        EXPECT_GT(seen[static_cast<size_t>(i)], 0) << i;
}

} // namespace
