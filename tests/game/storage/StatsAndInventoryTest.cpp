// Statistics and inventory edge cases: the strict highscore test, announcements, shortages and
// counts below zero, and sequences started by storage announcements.
#include <gtest/gtest.h>

#include "tests/game/core/FlowScene.h"

namespace Korvel {
namespace {

// A score of 0 does not beat an empty store, so nothing is written or logged. ClearLog comes after
// Start so that only lines caused by the call under test remain, a pattern the tests below repeat.
TEST(StatsAndInventoryTest, EqualScoreIsNoHighscore) {
    testing::FlowScene flow;
    flow.Start();
    flow.ClearLog();
    flow.stats->UpdateIfHighscore(0);
    EXPECT_FALSE(flow.store.HasKey("Stats_Highscore"));
    EXPECT_TRUE(flow.lines().empty());
}

TEST(StatsAndInventoryTest, GemIncreaseAnnouncesAndCoinIncreaseDoesNot) {
    testing::FlowScene flow;
    flow.Start();
    flow.ClearLog();
    // Adding nothing still announces; there is no check for a real change as the settings flags
    // have.
    flow.inventory->IncreaseGemsCount(0);
    EXPECT_EQ(flow.lines(), std::vector<std::string>{"<color='blue'>StorageGemsCountChanged</color>"});
    flow.ClearLog();
    flow.inventory->IncreaseCoinsCount(0);
    EXPECT_TRUE(flow.lines().empty());
    // The silent increase did write its key, even for 0.
    EXPECT_TRUE(flow.store.HasKey("CoinsCount"));
    // Setting coins does announce, so the silence above belongs to the increase alone.
    flow.inventory->SetCoinsCount(4);
    EXPECT_EQ(flow.lines(), std::vector<std::string>{"<color='blue'>StorageCoinsCountChanged</color>"});
}

TEST(StatsAndInventoryTest, ShortagesAndNegativeCounts) {
    testing::FlowScene flow;
    flow.Start();
    struct Case {
        int stored, asked, shortage;
    };
    // The shortage is asked minus stored, but not below 0: 10 - 4 gives 6, while 15 stored against
    // 10 gives 0 and not -5. Equal amounts count as enough.
    for (const Case& c : {Case{10, 10, 0}, Case{4, 10, 6}, Case{15, 10, 0}}) {
        flow.store.SetInt("CoinsCount", c.stored);
        flow.store.SetInt("GemsCount", c.stored);
        EXPECT_EQ(flow.inventory->CalculateRequiredCoinsCount(c.asked), c.shortage) << c.stored;
        EXPECT_EQ(flow.inventory->CalculateRequiredGemsCount(c.asked), c.shortage) << c.stored;
        EXPECT_EQ(flow.inventory->HasEnoughCoins(c.asked), c.stored >= c.asked);
    }
    // Decreasing has no floor: 3 - 5 is stored as -2.
    flow.store.SetInt("GemsCount", 3);
    flow.inventory->DecreaseGemsCount(5);
    EXPECT_EQ(flow.store.GetInt("GemsCount"), -2);
}

TEST(StatsAndInventoryTest, MilestoneStartsAtThreeAndAnnounces) {
    testing::FlowScene flow;
    flow.Start();
    flow.ClearLog();
    flow.stats->IncreaseMaxUnlockedMilestone();
    // With no key stored the count begins at 3, so one increase stores 4.
    EXPECT_EQ(flow.store.GetInt("Stats_MaxUnlockedMilestone"), 4);
    EXPECT_EQ(flow.lines(),
              std::vector<std::string>{"<color='blue'>StorageMaxUnlockedMilestoneChanged</color>"});
}

// Its handler is a coroutine that counts once before and once after waiting a frame, which lets a
// test tell a sequence that began from one that was also resumed.
class AnnouncementListener {
public:
    engine::Sequence Changed() {
        ++started;
        co_await engine::NextFrame();
        ++finished;
    }
    int started = 0, finished = 0;
};

TEST(StatsAndInventoryTest, AnnouncementRunsEachHandlersSequenceOnTheManager) {
    testing::FlowScene flow;
    flow.Start();
    // Declared before the subscriptions, so the listeners outlive them.
    AnnouncementListener a, b;
    engine::Subscription toA =
        flow.storageEvents->OnStorageGemsCountChanged.Subscribe<&AnnouncementListener::Changed>(&a);
    engine::Subscription toB =
        flow.storageEvents->OnStorageGemsCountChanged.Subscribe<&AnnouncementListener::Changed>(&b);
    flow.inventory->SetGemsCount(1);
    EXPECT_EQ(a.started + b.started, 2) << "first steps run at once";
    EXPECT_EQ(a.finished + b.finished, 0);
    flow.Frame();
    EXPECT_EQ(a.finished + b.finished, 2);
    // Ends only a's subscription: the next change raises b to 2 starts and leaves a at 1.
    toA.Reset();
    flow.inventory->SetGemsCount(2);
    EXPECT_EQ(a.started, 1);
    EXPECT_EQ(b.started, 2);
    // Lets b's second sequence finish while b still exists, since it resumes into that object.
    flow.Frame();
}

TEST(StatsAndInventoryTest, MirrorsFollowTheStoreOnTheFirstFrame) {
    testing::FlowScene flow;
    // Filled before Start, unlike the other tests, so the values are already there when the scene
    // comes up. The getters are read after one frame has run.
    flow.store.SetInt("Stats_Highscore", 7);
    flow.store.SetInt("GemsCount", 9);
    flow.Start();
    flow.Frame();
    EXPECT_EQ(flow.stats->GetHighscore(), 7);
    EXPECT_EQ(flow.inventory->GetGemsCount(), 9);
}

} // namespace
} // namespace Korvel
