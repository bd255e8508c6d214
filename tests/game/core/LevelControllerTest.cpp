// The level outcome hub's diamond accounting: the run's count against the stored total, the first
// end of a level winning, and purchases stored at once.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/core/FlowScene.h"

namespace Korvel {
namespace {

// Keeps each announced amount in order, so a test can compare the full sequence of diamond events
// and not just the last one. The three outcome counters show both that an end was raised and that
// it was raised once.
class DiamondProbe {
public:
    void Changed(int amount) { amounts.push_back(amount); }
    void Failed() { ++failed; }
    void Completed() { ++completed; }
    void Drawn() { ++drawn; }
    std::vector<int> amounts;
    int failed = 0, completed = 0, drawn = 0;
};

// The tests drive the hub directly and read the effect in three places: the events caught by the
// probe, the total held by the hub and the value in the store.
class LevelControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stored before Start so that the first game begins from a total of 50, the base for the
        // sums in these tests.
        flow.store.SetInt("diamond", 50);
        flow.Start();
        hub = flow.controller;
        // Subscribing falls between Start, after which the hub is there, and the first Frame,
        // which starts a game. That is why the zero announced for the new run is already in the
        // probe's list when a test begins.
        subscriptions.push_back(hub->OnDiamondAmountChanged.Subscribe<&DiamondProbe::Changed>(&probe));
        subscriptions.push_back(hub->OnLevelFailed.Subscribe<&DiamondProbe::Failed>(&probe));
        subscriptions.push_back(hub->OnLevelCompleted.Subscribe<&DiamondProbe::Completed>(&probe));
        subscriptions.push_back(hub->OnLevelDraw.Subscribe<&DiamondProbe::Drawn>(&probe));
        flow.Frame(); // the level manager starts the first game
    }
    testing::FlowScene flow;
    LevelController* hub = nullptr;
    DiamondProbe probe;
    // Declared last and so destroyed first, while the hub and the probe its entries were made from
    // still exist.
    std::vector<engine::Subscription> subscriptions;
};

// The event carries the run's own count, not the stored total: three pickups of 2 give 0, 2, 4, 6.
// Failing then adds the 6 to the total once, 50 + 6 = 56.
TEST_F(LevelControllerTest, FailedRunAddsItsDiamondsToTheStoredTotal) {
    ASSERT_EQ(flow.motor->GetState(), GameState::PLAYING);
    EXPECT_EQ(probe.amounts, std::vector<int>{0});
    EXPECT_EQ(hub->totalDiamondAmount, 50);
    for (int i = 0; i < 3; ++i)
        hub->DiamondIncreased(2);
    EXPECT_EQ(flow.store.GetInt("diamond"), 50) << "the run's diamonds are stored only at the end";
    flow.ClearLog();
    hub->FailLevel();
    EXPECT_EQ(probe.amounts, (std::vector<int>{0, 2, 4, 6}));
    EXPECT_EQ(hub->totalDiamondAmount, 56);
    EXPECT_EQ(flow.store.GetInt("diamond"), 56);
    // Stops the test here if nothing was logged, because front() on an empty vector is undefined.
    ASSERT_FALSE(flow.lines().empty());
    EXPECT_EQ(flow.lines().front(), "<color='purple'>LevelEventsManager OnLevelFailed</color>");
    EXPECT_EQ(probe.failed, 1);
}

// The first end banks 50 + 5 = 55. The three later calls must change no total, write no log line
// and raise no event.
TEST_F(LevelControllerTest, OnlyTheFirstEndOfALevelCounts) {
    hub->DiamondIncreased(5);
    hub->CompleteLevel();
    flow.store.SetInt("DamageLevel", 3); // an upgrade refresh would pick this up
    flow.ClearLog();
    hub->FailLevel();
    hub->CompleteLevel();
    hub->DrawLevel();
    EXPECT_EQ(hub->totalDiamondAmount, 55);
    EXPECT_EQ(flow.store.GetInt("diamond"), 55);
    EXPECT_TRUE(flow.lines().empty());
    EXPECT_EQ(probe.completed, 1);
    EXPECT_EQ(probe.failed + probe.drawn, 0);
    EXPECT_EQ(flow.upgrades->damageLevel, 1) << "no second upgrade refresh";
}

// The damage upgrade must have a first price that 5 diamonds do not cover and 5 + 5 = 10 do.
// Changing that price can break this test without any change to the hub.
TEST_F(LevelControllerTest, CompletionRefreshesTheUpgradesAgainstTheNewTotal) {
    flow.store.SetInt("diamond", 5);
    // The store was changed behind a running game, so a new game is prepared to make the hub and
    // the upgrades take up the total of 5.
    flow.motor->PrepareNewGame(false);
    EXPECT_FALSE(flow.upgrades->canBuyDamage);
    hub->DiamondIncreased(5);
    EXPECT_FALSE(flow.upgrades->canBuyDamage) << "picking up diamonds does not refresh affordability";
    hub->CompleteLevel();
    EXPECT_TRUE(flow.upgrades->canBuyDamage);
}

TEST_F(LevelControllerTest, DrawnLevelLosesTheRunsDiamonds) {
    hub->DiamondIncreased(7);
    hub->DrawLevel();
    EXPECT_EQ(probe.drawn, 1);
    EXPECT_EQ(hub->totalDiamondAmount, 50);
    EXPECT_EQ(flow.store.GetInt("diamond"), 50);
    // Preparing the next game brings the run's count back to 0 and clears the ended mark. If the
    // mark stayed, the next level's end would be ignored like a repeated one.
    flow.motor->PrepareNewGame(false);
    EXPECT_EQ(hub->CurrentDiamondAmount(), 0);
    EXPECT_FALSE(hub->IsLevelEnded());
}

// The failed run banks 50 + 6 = 56 and the purchase leaves 56 - 30 = 26 in the store, with no
// level end needed to write it.
TEST_F(LevelControllerTest, SpendingStoresAtOnce) {
    hub->DiamondIncreased(6);
    hub->FailLevel();
    hub->SpendDiamond(30);
    EXPECT_EQ(flow.store.GetInt("diamond"), 26);
    EXPECT_EQ(probe.amounts.back(), 6) << "spending raises no diamond event";
}

TEST_F(LevelControllerTest, StageAndLevelReportsLogTheirNumber) {
    flow.ClearLog();
    hub->CompleteStage(2);
    hub->ChangeStage(3);
    // A negative number is logged as it is given; the report neither clamps nor rejects it.
    hub->ChangeLevel(-4);
    EXPECT_EQ(flow.lines(),
              (std::vector<std::string>{"<color='purple'>LevelEventsManager OnStageCompleted: </color>2",
                                        "<color='purple'>LevelEventsManager OnStageChanged: </color>3",
                                        "<color='purple'>LevelEventsManager OnLevelChanged: </color>-4"}));
}

// Built without the fixture, which would store 50 first. A missing total counts as 0, and
// preparing a game must not create the key as a side effect.
TEST(LevelControllerEmptyStoreTest, PrepareAnnouncesZeroWithNoStoredTotal) {
    testing::FlowScene flow;
    flow.Start();
    DiamondProbe probe;
    engine::Subscription changed =
        flow.controller->OnDiamondAmountChanged.Subscribe<&DiamondProbe::Changed>(&probe);
    flow.Frame();
    EXPECT_EQ(probe.amounts, std::vector<int>{0});
    EXPECT_EQ(flow.controller->totalDiamondAmount, 0);
    EXPECT_FALSE(flow.store.HasKey("diamond"));
}

} // namespace
} // namespace Korvel
