// Enemies: health from the level, blade hits, death and the diamond they reveal.
#include <gtest/gtest.h>

#include "tests/game/objects/ObjectsWorld.h"

namespace {

using Korvel::EnemyController;
using Korvel::GameState;
using objects_test::LabelOf;
using objects_test::ObjectsWorld;

// Checks an enemy's health from its first frame through blade hits to its death. The level has to
// be set before the frame that follows MakeEnemy(), since that frame turns it into a plain enemy's
// health, while an enemy that drops a diamond keeps the health it was given. Most hits are direct
// calls to the trigger handler with the held blade's collider; the last test lets the physics step
// find the overlap instead.
TEST(EnemyHealth, PlainEnemiesTakeSevenTenthsOfTheLevelAtLeastOne) {
    // The product is cut down, not rounded: level 4 gives 2.8 and so 2, level 8 gives 5.6 and so
    // 5. Levels 0 and 1 would come to 0 and are raised to 1, so no enemy starts out dead.
    const std::pair<int, int> table[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2},  {5, 3},   {6, 4},
                                         {7, 4}, {8, 5}, {9, 6}, {10, 7}, {15, 10}, {0, 1}};
    for (const auto& [level, health] : table)
        EXPECT_EQ(EnemyController::HealthForLevel(level), health) << "level " << level;
}

class EnemyTest : public ::testing::Test {
protected:
    void SetUp() override { world.Start(); }
    ObjectsWorld world;
};

TEST_F(EnemyTest, FirstFrameSetsHealthFromTheLevelUnlessTheEnemyDropsADiamond) {
    world.SetLevel(10);
    // The 2 given here is overwritten by the first frame: seven tenths of level 10 is 7.
    EnemyController* plain = world.MakeEnemy(false, 2);
    EnemyController* dropper = world.MakeEnemy(true, 36);
    world.scene.Frame();
    EXPECT_EQ(plain->healthPoint, 7);
    EXPECT_EQ(plain->healthPointHolder, 7);
    EXPECT_EQ(LabelOf(*plain), "7");
    EXPECT_EQ(plain->particleSystemToPlay, plain->particleSwordImpactGold);
    EXPECT_EQ(dropper->healthPoint, 36); // assigned health stands
    EXPECT_EQ(LabelOf(*dropper), "36");
    EXPECT_EQ(dropper->particleSystemToPlay, dropper->particleSwordImpactPurple);
    EXPECT_FALSE(dropper->particleSwordImpactPurple->isPlaying());
}

TEST_F(EnemyTest, ABladeThatTakesTheLastPointsKillsAndTheLabelShowsZero) {
    world.SetLevel(3); // 2 health points
    EnemyController* enemy = world.MakeEnemy();
    world.scene.Frame();
    // One more than the 2 health points, so the hit ends at 2 - 3 = -1. The health keeps the
    // negative number and only the label stops at zero.
    world.HeldBlade(0)->damage = 3;
    enemy->OnTriggerEnter(world.BladeCollider(0));

    EXPECT_EQ(enemy->healthPoint, -1);
    EXPECT_EQ(LabelOf(*enemy), "0");
    EXPECT_TRUE(enemy->particleSwordImpactGold->isPlaying()); // the hit effect plays on the kill too
    EXPECT_TRUE(enemy->deathParticle->isPlaying());
    EXPECT_EQ(enemy->enemyAnimator->currentState(), "SK_Stickmans_Death_Anim");
    EXPECT_FALSE(enemy->myCollider->enabled());
    EXPECT_FALSE(enemy->body->activeSelf());
    EXPECT_FALSE(enemy->enemyCanvas->activeSelf());
    EXPECT_FALSE(enemy->collectible->activeSelf()); // a plain enemy drops nothing
}

TEST_F(EnemyTest, AHitThatLeavesHealthOnlyLowersIt) {
    world.SetLevel(8); // 5 health points
    EnemyController* enemy = world.MakeEnemy();
    world.scene.Frame();
    enemy->OnTriggerEnter(world.BladeCollider(0));
    // The blade still has its starting damage of 1, so 5 becomes 4.
    EXPECT_EQ(enemy->healthPoint, 4);
    EXPECT_EQ(LabelOf(*enemy), "4");
    EXPECT_TRUE(enemy->myCollider->enabled());
    EXPECT_TRUE(enemy->body->activeSelf());
    EXPECT_FALSE(enemy->deathParticle->isPlaying());
}

TEST_F(EnemyTest, ADroppingEnemyRevealsItsDiamondWithAStartingHealthBonus) {
    const std::pair<int, int> table[] = {{36, 3}, {17, 1}, {6, 1}};
    for (const auto& [health, value] : table) {
        EnemyController* enemy = world.MakeEnemy(true, health);
        world.scene.Frame();
        // With damage equal to health, what remains is 0 in each row, so the differing diamond
        // values can only be told apart by the health the enemy started with.
        world.HeldBlade(0)->damage = health;
        enemy->OnTriggerEnter(world.BladeCollider(0));
        ASSERT_TRUE(enemy->collectible->activeSelf()) << health;
        EXPECT_EQ(enemy->collectible->GetComponent<Korvel::CollectibleController>()->diamondToGive, value)
            << health;
    }
}

TEST_F(EnemyTest, HitsWhileNotPlayingOrFromOtherLayersChangeNothing) {
    world.SetLevel(8);
    EnemyController* enemy = world.MakeEnemy();
    world.scene.Frame();
    enemy->OnTriggerEnter(*world.runnerCollider); // the runner is not a blade
    // The collider is now a real blade's, so the game state alone has to turn these hits away.
    for (GameState state : {GameState::PAUSED, GameState::FINISHED, GameState::READY_TO_RUN}) {
        world.motor->gameState = state;
        enemy->OnTriggerEnter(world.BladeCollider(0));
    }
    EXPECT_EQ(enemy->healthPoint, 5);
    EXPECT_EQ(LabelOf(*enemy), "5");
    EXPECT_FALSE(enemy->particleSwordImpactGold->isPlaying());

    // The tutorial counts as playing. This hit also shows that the enemy could still be hurt, so
    // the unchanged 5 above came from the refusals.
    world.motor->gameState = GameState::PLAYING_TUTORIAL;
    enemy->OnTriggerEnter(world.BladeCollider(0));
    EXPECT_EQ(enemy->healthPoint, 4);
}

TEST_F(EnemyTest, AThrownBladeOverlappingTheEnemyHurtsItOnceThroughThePhysicsStep) {
    world.SetLevel(1); // 1 health point: one hit kills
    // A dropping enemy keeps its given 2 health whatever the level, so one hit leaves it alive at
    // 1 and a second hit would show up as 0.
    EnemyController* enemy = world.MakeEnemy(true, 2);
    world.scene.Frame();
    engine::Object& blade = *world.thrower->objectsToThrow.at(0);
    // Taken off its parent first, so that the hand's movement cannot carry the blade away from the
    // enemy between the two frames.
    blade.transform().SetParent(nullptr);
    blade.transform().SetPosition(enemy->transform().position());
    world.BladeCollider(0).SetEnabled(true); // hit colliders are on while the blades are out
    world.scene.Frame();
    world.scene.Frame(); // the overlap goes on: no second enter
    EXPECT_EQ(enemy->healthPoint, 1);
    EXPECT_EQ(LabelOf(*enemy), "1");
}

} // namespace
