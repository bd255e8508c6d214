// The gauntlet: groups one behind the other with rising health, and the best-distance marker.
#include <gtest/gtest.h>

#include "engine/EngineScope.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "game/level/EndLevelEnemyController.h"
#include "game/level/EndLevelEnemyManager.h"
#include "game/objects/EnemyController.h"

namespace {

using Korvel::EndLevelEnemyController;
using Korvel::EndLevelEnemyManager;

// Spawns the row of enemy groups behind a finish at z 120 and checks where the groups stand, what
// health they carry and when the personal best marker appears. The fixture builds a small scene by
// hand: a group template that gets copied, a holder for the copies, and a gauntlet object 10 past
// the finish. Each test then calls SpawnGauntlet with a level number and that holder, and reads
// the result from the manager's endLevelEnemies list. The stored best distance reaches the manager
// through the global store, which the fixture points at its own memory store.
class EndLevelEnemyManagerTest : public ::testing::Test {
protected:
    engine::EngineScope scope;
    void SetUp() override {
        engine::SetStore(&store);
        group = &scene.CreateTemplate("Group");
        group->AddComponent<EndLevelEnemyController>();
        holder = &scene.CreateObject("Environment");
        auto& finish = scene.CreateObject("Finish");
        finish.transform().SetPosition(engine::Vec3(0, 0, 120));
        auto& gauntletObject = scene.CreateObject("Gauntlet", &finish.transform());
        gauntletObject.transform().SetLocalPosition(engine::Vec3(0, 0, 10));
        marker = &scene.CreateObject("PersonalBest", &gauntletObject.transform());
        // The marker starts hidden, so an active marker later can only be the work of
        // SpawnGauntlet.
        marker->SetActive(false);
        gauntlet = gauntletObject.AddComponent<EndLevelEnemyManager>();
        gauntlet->endLevelChunkToSpawn = group;
        gauntlet->personalBestText = marker;
        scene.Start();
    }

    engine::MemoryStore store;
    engine::Scene scene;
    engine::Object* group = nullptr;
    engine::Object* holder = nullptr;
    engine::Object* marker = nullptr;
    EndLevelEnemyManager* gauntlet = nullptr;
};

TEST_F(EndLevelEnemyManagerTest, GroupsStandFourApartWithHealthRisingByFour) {
    gauntlet->SpawnGauntlet(1, &holder->transform());
    ASSERT_EQ(gauntlet->endLevelEnemies.size(), 3u);
    // The gauntlet stands at 120 + 10 = 130, and each further group adds 4 to both z and health:
    // the third is at 130 + 2 * 4 = 138 with 6 + 2 * 4 = 14.
    const float z[] = {130.0f, 134.0f, 138.0f};
    const int health[] = {6, 10, 14};
    for (size_t a = 0; a < 3; ++a) {
        engine::Object* g = gauntlet->endLevelEnemies[a];
        EXPECT_EQ(g->transform().parent(), &holder->transform());
        EXPECT_FLOAT_EQ(g->transform().position().z, z[a]);
        EXPECT_EQ(g->GetComponent<EndLevelEnemyController>()->enemyHealth, health[a]);
    }
    EXPECT_FALSE(marker->activeSelf()); // level 1 leaves the marker alone

    gauntlet->SpawnGauntlet(1, &holder->transform()); // a second game: the list holds the new groups only
    EXPECT_EQ(gauntlet->endLevelEnemies.size(), 3u);
}

TEST_F(EndLevelEnemyManagerTest, GroupHandsItsHealthToItsEnemiesBeforeTheirFirstFrame) {
    // Both enemies are children of the group template, so each of the three spawned copies brings
    // its own pair.
    engine::Object& enemy = scene.CreateTemplate("Enemy", &group->transform());
    enemy.AddComponent<Korvel::EnemyController>();
    scene.CreateTemplate("Enemy2", &group->transform()).AddComponent<Korvel::EnemyController>();
    gauntlet->SpawnGauntlet(1, &holder->transform());
    scene.Frame();
    for (size_t a = 0; a < 3; ++a) {
        auto* controller = gauntlet->endLevelEnemies[a]->GetComponent<EndLevelEnemyController>();
        ASSERT_EQ(controller->enemies.size(), 2u);
        for (Korvel::EnemyController* e : controller->enemies) {
            EXPECT_TRUE(e->willDropCollectible);
            EXPECT_EQ(e->healthPoint, 6 + 4 * static_cast<int>(a)); // the level formula does not replace it
            EXPECT_EQ(e->healthPointHolder, e->healthPoint);
        }
    }
}

TEST_F(EndLevelEnemyManagerTest, MarkerShowsTheStoredBestFromLevelTwoEvenWithoutGroups) {
    store.SetFloat("WinPosZ", 12.5f);
    // With no groups to place, the marker has to be handled apart from the group loop.
    gauntlet->enemyChunkCount = 0;
    gauntlet->SpawnGauntlet(2, &holder->transform());
    EXPECT_TRUE(gauntlet->endLevelEnemies.empty());
    EXPECT_TRUE(marker->activeInScene());
    // The stored distance becomes the marker's local z, measured from the gauntlet and not from
    // the world origin: 12.5 here is world z 142.5.
    EXPECT_EQ(marker->transform().localPosition(), engine::Vec3(-3.5f, 0.0f, 12.5f));
}

} // namespace
