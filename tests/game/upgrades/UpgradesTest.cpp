// Permanent upgrades: the reference table of stats and prices digit for digit, sales with their log
// lines, stored levels and event order, and the range cap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/upgrades/UpgradeFormulas.h"
#include "tests/game/core/FlowScene.h"

namespace Korvel {
namespace {

TEST(UpgradeFormulasTest, ReferenceTable) {
    struct Row {
        int level, damage, powerPrice, incomePrice;
        float maxThrowPow;
    };
    // Every income price here equals 5 * (level * level + 1), for example 5 * 26 = 130 at level 5.
    // Throw power is the base of 15 plus 0.2 per level, so level 40 gives 15 + 8 = 23.
    const Row rows[] = {
        {1, 1, 10, 10, 15.2f},      {2, 3, 20, 25, 15.4f},       {3, 5, 36, 50, 15.6f},
        {4, 6, 55, 85, 15.8f},      {5, 8, 78, 130, 16.0f},      {10, 16, 238, 505, 17.0f},
        {20, 33, 749, 2005, 19.0f}, {40, 66, 2373, 8005, 23.0f},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(UpgradeFormulas::Damage(r.level), r.damage) << r.level;
        EXPECT_EQ(UpgradeFormulas::PowerPrice(r.level), r.powerPrice) << r.level;
        EXPECT_EQ(UpgradeFormulas::IncomePrice(r.level), r.incomePrice) << r.level;
        EXPECT_EQ(UpgradeFormulas::Income(r.level), r.level);
        EXPECT_FLOAT_EQ(UpgradeFormulas::MaxThrowPow(15.0f, r.level), r.maxThrowPow) << r.level;
    }
}

// Both handlers append to one vector, so a test can check the order between the two events as well
// as their number. Each entry reads the manager at the moment of the call, which shows what was
// already updated when the event fired.
class UpgradeProbe {
public:
    void Spent() { order.push_back("spent " + std::to_string(upgrades->damageLevel)); }
    void Stats() { order.push_back("stats " + std::to_string(upgrades->damageDiamondToSpend)); }
    UpgradesManager* upgrades = nullptr;
    std::vector<std::string> order;
};

class UpgradesTest : public ::testing::Test {
protected:
    // Anything a test wants loaded must be in the store before this call, because it starts the
    // flow. The probe subscribes after the first frame and the log is cleared last, so tests see
    // only what they trigger themselves.
    void StartWith(int diamonds) {
        // Zero leaves the key unset, so the game starts as it would with no saved total.
        if (diamonds > 0) flow.store.SetInt("diamond", diamonds);
        flow.Start();
        flow.Frame();
        up = flow.upgrades;
        probe.upgrades = up;
        spent = up->OnSpentDiamond.Subscribe<&UpgradeProbe::Spent>(&probe);
        stats = up->OnStatsChanged.Subscribe<&UpgradeProbe::Stats>(&probe);
        flow.ClearLog();
    }
    testing::FlowScene flow;
    UpgradesManager* up = nullptr;
    UpgradeProbe probe;
    // Declared last, so they are destroyed before the probe and the flow they were set up with.
    engine::Subscription spent, stats;
};

TEST_F(UpgradesTest, FreshInstall) {
    StartWith(0);
    EXPECT_EQ(up->_damage, 1);
    EXPECT_EQ(up->_income, 1);
    EXPECT_FLOAT_EQ(up->_maxThrowPow, 15.2f);
    EXPECT_EQ(up->damageDiamondToSpend, 10);
    EXPECT_EQ(up->incomeDiamondToSpend, 10);
    EXPECT_EQ(up->maxThrowDiamondToSpend, 10);
    EXPECT_FALSE(up->canBuyDamage || up->canBuyIncome || up->canBuyRange);
}

TEST_F(UpgradesTest, ExactTotalBuysDamageAndEventsSeeTheNewLevel) {
    // The total equals the level 1 price, the smallest amount that still buys.
    StartWith(10);
    EXPECT_TRUE(up->canBuyDamage);
    up->UpgradeAndSaveDamage();
    EXPECT_EQ(flow.lines(), std::vector<std::string>{"Damage cost: 10"});
    EXPECT_EQ(flow.controller->totalDiamondAmount, 0);
    // The default of -1 tells a stored zero from a missing key.
    EXPECT_EQ(flow.store.GetInt("diamond", -1), 0);
    EXPECT_EQ(flow.store.GetInt("DamageLevel"), 2);
    EXPECT_EQ(up->_damage, 3);
    EXPECT_EQ(up->damageDiamondToSpend, 20);
    EXPECT_FALSE(up->canBuyDamage);
    // The level is already 2 when the spent event fires, and the next price, 20, is in place by
    // the stats event that follows.
    EXPECT_EQ(probe.order, (std::vector<std::string>{"spent 2", "stats 20"}));
}

TEST_F(UpgradesTest, IncomeSale) {
    StartWith(12);
    up->UpgradeAndSaveIncome();
    EXPECT_EQ(flow.lines(), std::vector<std::string>{"Income cost: 10"});
    EXPECT_EQ(up->_income, 2);
    EXPECT_EQ(up->incomeDiamondToSpend, 25);
    EXPECT_EQ(flow.store.GetInt("diamond"), 2);
}

TEST_F(UpgradesTest, NotEnoughDiamondsLogsOnly) {
    // One diamond short of the price of 10.
    StartWith(9);
    up->UpgradeAndSaveDamage();
    up->UpgradeAndSaveMaxThrow();
    EXPECT_EQ(flow.lines(), (std::vector<std::string>{"Damage cost: 10", "Range cost: 10", "Range: 15.2",
                                                      "Range level: 1"}));
    EXPECT_EQ(flow.controller->totalDiamondAmount, 9);
    EXPECT_TRUE(probe.order.empty());
    EXPECT_FALSE(flow.store.HasKey("DamageLevel"));
}

TEST_F(UpgradesTest, RangeCapsAtForty) {
    flow.store.SetInt("MaxThrowLevel", 39);
    StartWith(100000);
    up->UpgradeAndSaveMaxThrow();
    // The lines carry the values from before the sale: level 39 gives 15 + 39 * 0.2 = 22.8, while
    // the store already holds level 40.
    EXPECT_EQ(flow.lines(), (std::vector<std::string>{"Range cost: 2275", "Range: 22.8", "Range level: 39"}));
    EXPECT_EQ(flow.store.GetInt("MaxThrowLevel"), 40);
    EXPECT_EQ(flow.store.GetInt("bIsMaxRange"), 1);
    EXPECT_TRUE(up->bIsMaxRange);
    EXPECT_FLOAT_EQ(up->_maxThrowPow, 23.0f);
    // What is left of 100000 would still pay for another level, so only the cap can stop the
    // second call.
    const int total = flow.controller->totalDiamondAmount;
    flow.ClearLog();
    probe.order.clear();
    up->UpgradeAndSaveMaxThrow();
    EXPECT_TRUE(flow.lines().empty());
    EXPECT_TRUE(probe.order.empty());
    EXPECT_EQ(flow.controller->totalDiamondAmount, total);
}

TEST_F(UpgradesTest, OnlyExactlyOneMeansMaxRange) {
    flow.store.SetInt("bIsMaxRange", 2);
    StartWith(0);
    EXPECT_FALSE(up->bIsMaxRange);
}

TEST_F(UpgradesTest, PrepareDropsIncomeAddedDuringTheRun) {
    StartWith(0);
    // Raises the stat without touching the level, so preparing a new game has to bring it back to
    // the level's own value of 1.
    up->_income += 1; // an income gate
    flow.motor->FinishGame(false);
    flow.motor->PrepareNewGame(false);
    EXPECT_EQ(up->_income, 1);
}

} // namespace
} // namespace Korvel
