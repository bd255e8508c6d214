// The runner: the first press outside the user interface, the best gauntlet distance, death on a
// standing obstacle, the win on a gauntlet enemy and the reset by a new game.
#include <gtest/gtest.h>

#include <optional>

#include "engine/EngineScope.h"
#include "game/storage/StorageKeys.h"
#include "tests/game/player/PlayerRig.h"

namespace {

using PlayerTest::PlayerRig;

TEST(WinDistanceTest, StoresTheDistanceWhenItReachesTheStoredBest) {
    struct Row {
        std::optional<float> stored;
        float d;
        float storedAfter;
        float winPositionZ;
    };
    const Row rows[] = {
        {6.0f, 4.0f, 6.0f, 0.0f}, // a shorter win changes nothing
        {6.0f, 8.0f, 8.0f, 8.0f}, // a longer one is the new best
        {6.0f, 6.0f, 6.0f, 6.0f}, // an equal one is written again
        {{}, 0.0f, 0.0f, 0.0f},   // nothing stored: any d of at least 0
        {{}, 3.5f, 3.5f, 3.5f},
    };
    for (const Row& r : rows) {
        engine::EngineScope scope;
        engine::MemoryStore store;
        engine::SetStore(&store);
        if (r.stored) store.SetFloat(Korvel::StorageKeys::kWinPosZ, *r.stored);
        Korvel::PlayerController runner;
        runner.RecordWinDistance(r.d);
        EXPECT_FLOAT_EQ(store.GetFloat(Korvel::StorageKeys::kWinPosZ, -1.0f), r.storedAfter) << r.d;
        EXPECT_FLOAT_EQ(runner.winPosition.z, r.winPositionZ) << r.d;
    }
    // A win short of the gauntlet's origin with nothing stored keeps the key absent.
    engine::EngineScope scope;
    engine::MemoryStore store;
    engine::SetStore(&store);
    Korvel::PlayerController runner;
    runner.RecordWinDistance(-1.0f);
    EXPECT_FALSE(store.HasKey(Korvel::StorageKeys::kWinPosZ));
}

class PlayerControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.Start();
        clicks = rig.level->controller->OnFirstPlayerClicked.Subscribe(
            this, [](void* self) { ++static_cast<PlayerControllerTest*>(self)->firstClicks; });
    }
    engine::Object& Block(const char* name, const char* layer, float z) {
        engine::Object& o = rig.scene.CreateObject(name);
        o.SetLayer(rig.Layer(layer));
        o.transform().SetPosition({0.0f, 0.0f, z});
        o.AddComponent<engine::BoxCollider>()->size = {1.0f, 2.0f, 0.5f};
        return o;
    }
    PlayerRig rig;
    int firstClicks = 0;
    engine::Subscription clicks;
};

TEST_F(PlayerControllerTest, APressStartsTheRunOnceAndAPressOnTheUiDoesNot) {
    EXPECT_EQ(rig.runner->CurrentState, &rig.runner->IdleState);
    bool overUi = true;
    engine::Input::SetUiHitTest([&](engine::Vec2) { return overUi; });
    rig.Press();
    rig.Release();
    EXPECT_FALSE(rig.runner->bIsEnabled);
    EXPECT_EQ(firstClicks, 0);

    overUi = false;
    rig.ClearLog();
    rig.Press();
    EXPECT_TRUE(rig.runner->bIsEnabled);
    EXPECT_EQ(rig.runner->CurrentState, &rig.runner->RunState);
    EXPECT_EQ(rig.Lines("Player entered RunState"), 1);
    EXPECT_FLOAT_EQ(rig.follower->followSpeed, 7.0f);
    rig.Release();
    rig.Press();
    EXPECT_EQ(firstClicks, 1);
    const float z = rig.player->transform().position().z;
    rig.Frames(60);
    EXPECT_NEAR(rig.player->transform().position().z - z, 7.0f, 0.2f);
}

TEST_F(PlayerControllerTest, RunningIntoAStandingObstacleFailsTheLevel) {
    Block("Wall", "Obstacle", 6.0f); // no enemy on it: still deadly, no attack animation
    rig.Press();
    rig.Frames(60);
    EXPECT_EQ(rig.runner->CurrentState, &rig.runner->DeadState);
    EXPECT_EQ(rig.Lines("Player entered DeadState"), 1);
    EXPECT_EQ(rig.Lines("<color='purple'>LevelEventsManager OnLevelFailed</color>"), 1);
    EXPECT_FLOAT_EQ(rig.follower->followSpeed, 0.0f);
    EXPECT_EQ(rig.thrower->CurrentState, &rig.thrower->WaitForPullState);

    rig.motor->StartGameInstantly(true);
    EXPECT_EQ(rig.runner->CurrentState, &rig.runner->IdleState);
    EXPECT_FALSE(rig.runner->bIsEnabled);
}

TEST_F(PlayerControllerTest, RunningIntoTheGauntletCompletesTheLevelAndStoresTheDistance) {
    rig.store.SetFloat(Korvel::StorageKeys::kWinPosZ, 3.0f);
    Block("GauntletEnemy", "LevelFinish", 36.0f); // 6 past the gauntlet's origin at z 30
    rig.Press();
    rig.Frames(360);
    EXPECT_EQ(rig.runner->CurrentState, &rig.runner->WinState);
    EXPECT_EQ(rig.Lines("Player entered LevelWinState"), 1);
    EXPECT_EQ(rig.Lines("<color='purple'>LevelEventsManager OnLevelCompleted</color>"), 1);
    EXPECT_FLOAT_EQ(rig.store.GetFloat(Korvel::StorageKeys::kWinPosZ, 0.0f), 6.0f);
    EXPECT_FLOAT_EQ(rig.runner->winPosition.z, 6.0f);
}

} // namespace
