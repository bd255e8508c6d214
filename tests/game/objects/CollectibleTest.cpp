// Diamonds: the value scaled by the income joins the run's diamonds; the body shrinks away.
#include <gtest/gtest.h>

#include "tests/game/objects/ObjectsWorld.h"

namespace {

using Korvel::CollectibleController;
using objects_test::ObjectsWorld;

// Checks what touching a diamond pays into the run, and when it pays nothing. Ready() makes a
// diamond and runs a frame so that it is set up, and Touch() then calls the trigger handler by
// hand with the runner's collider. Because the physics step is bypassed, the diamond's place in
// the scene does not matter. The income is written straight to the upgrades before the touch.
class CollectibleTest : public ::testing::Test {
protected:
    void SetUp() override { world.Start(); }
    CollectibleController* Ready() {
        CollectibleController* diamond = world.MakeDiamond("Diamond");
        world.scene.Frame();
        return diamond;
    }
    void Touch(CollectibleController& diamond) { diamond.OnTriggerEnter(*world.runnerCollider); }
    ObjectsWorld world;
};

TEST_F(CollectibleTest, TheValueTimesTheIncomeJoinsTheRunsDiamonds) {
    // The run's total carries over from row to row: 1 * 1 gives 1 at income 1, then 1 * 3 brings
    // it to 4 at income 3.
    const std::pair<int, int> table[] = {{1, 1}, {3, 3}};
    int expected = 0;
    for (const auto& [income, added] : table) {
        world.upgrades->_income = income;
        CollectibleController* diamond = Ready();
        Touch(*diamond);
        expected += added;
        EXPECT_EQ(world.RunDiamonds(), expected) << "income " << income;
        EXPECT_TRUE(diamond->diamondCollectParticle->isPlaying());
    }
}

TEST_F(CollectibleTest, TouchingAgainAddsTheValueScaledOnceMore) {
    world.upgrades->_income = 2;
    CollectibleController* diamond = Ready();
    Touch(*diamond);
    EXPECT_EQ(world.RunDiamonds(), 2);
    // The scaled value stays on the diamond: the first touch turns 1 into 2 and pays 2, the second
    // turns 2 into 4 and pays 4, so the run holds 6.
    Touch(*diamond);
    EXPECT_EQ(world.RunDiamonds(), 6);
    EXPECT_EQ(diamond->diamondToGive, 4);
    EXPECT_TRUE(diamond->object().activeSelf());
}

TEST_F(CollectibleTest, ADiamondFromAToughEnemyIsWorthItsBonusTimesTheIncome) {
    world.upgrades->_income = 2;
    Korvel::EnemyController* enemy = world.MakeEnemy(true, 36);
    world.scene.Frame();
    // Damage equal to the 36 health kills in one hit and reveals a diamond worth 3, which pays 3 *
    // 2 = 6.
    world.HeldBlade(0)->damage = 36;
    enemy->OnTriggerEnter(world.BladeCollider(0));
    world.scene.Frame();
    Touch(*enemy->collectible->GetComponent<CollectibleController>());
    EXPECT_EQ(world.RunDiamonds(), 6);
}

TEST_F(CollectibleTest, TheBodyShrinksToNothingOverASecond) {
    CollectibleController* diamond = Ready();
    Touch(*diamond);
    for (int i = 0; i < 70; ++i)
        world.scene.Frame();
    EXPECT_EQ(diamond->collectibleBody->transform().localScale(), engine::Vec3(0.0f));
}

TEST_F(CollectibleTest, NothingIsAddedAfterTheLevelEndsOrBeforeTheRunnerRuns) {
    CollectibleController* diamond = Ready();
    world.runner->bIsEnabled = false;
    Touch(*diamond);
    world.runner->bIsEnabled = true;
    world.level->controller->FailLevel(); // finishes the game
    Touch(*diamond);
    diamond->OnTriggerEnter(world.BladeCollider(0));
    EXPECT_EQ(world.RunDiamonds(), 0);
    // A value still at 1 shows that a refused touch does not scale the diamond either.
    EXPECT_EQ(diamond->diamondToGive, 1);
    EXPECT_FALSE(diamond->diamondCollectParticle->isPlaying());
}

} // namespace
