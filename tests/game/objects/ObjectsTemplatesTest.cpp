// The authored level-object templates (assets/scenes/game/objects.json) load, and copies of them
// play: enemies die to blades and reveal their diamonds, each gate pair grants its left kind and
// removes its right gate, diamonds pay the run.
#include <gtest/gtest.h>

#include "tests/game/objects/ObjectsWorld.h"

namespace {

using Korvel::CollectibleController;
using Korvel::EnemyController;
using Korvel::GateController;
using objects_test::LabelOf;
using objects_test::ObjectsWorld;

// Runs the object templates from the scene file through the same play as the hand-built objects.
// The world loads them while the fixture is being constructed, so SetUp() can check the result
// before the game starts. A test then copies a template with Copy(), runs a frame to let the copy
// set itself up, and calls its trigger handler directly. Each test has its own world, so boosts
// and diamonds do not carry over between tests.
class ObjectsTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp() makes the test framework skip the test body, so a file that
        // fails to load is reported once with its own error.
        ASSERT_TRUE(world.loaded.ok) << world.loaded.error;
        world.Start();
    }
    engine::Object& Copy(const char* name, float z = 30.0f) {
        engine::Object* original = world.scene.FindTemplate(name);
        EXPECT_NE(original, nullptr) << name;
        return world.scene.CreateCopy(*original, engine::Vec3(0.0f, 0.0f, z), engine::IdentityQuat());
    }
    void Kill(EnemyController& enemy) {
        // Reads the current health, so call it after the enemy's first frame: before that a plain
        // enemy does not have its level health yet. The damage stays on the blade afterwards.
        world.HeldBlade(0)->damage = enemy.healthPoint;
        enemy.OnTriggerEnter(world.BladeCollider(0));
    }
    ObjectsWorld world{"assets/scenes/game/objects.json"};
};

TEST_F(ObjectsTemplatesTest, EveryTemplateTheLevelsNameIsThere) {
    for (const char* name : {"Enemy", "EnemyStrong", "EnemyFinish", "GateDamage", "GateRange", "GateIncome",
                             "GateDualShot", "GateSpreadShot", "Diamond"})
        EXPECT_NE(world.scene.FindTemplate(name), nullptr) << name;
    // Finish enemies sit on a layer of their own, apart from the ordinary ones, so the two layers
    // are checked separately.
    EXPECT_EQ(world.scene.FindTemplate("EnemyFinish")->layer(), world.Layer("LevelFinish"));
    EXPECT_EQ(world.scene.FindTemplate("Enemy")->layer(), world.Layer("Obstacle"));
}

TEST_F(ObjectsTemplatesTest, APlainEnemyCopyTakesItsHealthFromTheLevelAndDiesToABlade) {
    world.SetLevel(5);
    auto* enemy = Copy("Enemy").GetComponent<EnemyController>();
    world.scene.Frame();
    ASSERT_NE(enemy->enemyUI, nullptr);
    ASSERT_NE(enemy->enemyAnimator, nullptr);
    // Seven tenths of level 5 is 3.5, cut down to 3.
    EXPECT_EQ(enemy->healthPoint, 3);
    EXPECT_EQ(LabelOf(*enemy), "3");
    EXPECT_EQ(&enemy->body->transform(), enemy->transform().Find("Body")); // remapped into the copy
    Kill(*enemy);
    EXPECT_FALSE(enemy->myCollider->enabled());
    EXPECT_FALSE(enemy->body->activeSelf());
    EXPECT_FALSE(enemy->enemyCanvas->activeSelf());
    EXPECT_FALSE(enemy->collectible->activeSelf());
}

TEST_F(ObjectsTemplatesTest, AStrongEnemyRevealsADiamondWorthTwo) {
    auto* enemy = Copy("EnemyStrong").GetComponent<EnemyController>();
    world.scene.Frame();
    // This enemy drops a diamond, so the 18 from its template stands and the level is not used.
    EXPECT_EQ(enemy->healthPoint, 18);
    Kill(*enemy);
    // The diamond was inactive until the kill, so it gets a frame of its own before it is touched.
    world.scene.Frame();
    auto* diamond = enemy->collectible->GetComponent<CollectibleController>();
    ASSERT_TRUE(diamond->object().activeInScene());
    diamond->OnTriggerEnter(*world.runnerCollider);
    EXPECT_EQ(world.RunDiamonds(), 2);
}

TEST_F(ObjectsTemplatesTest, ALyingDiamondPaysOne) {
    auto* diamond = Copy("Diamond").GetComponent<CollectibleController>();
    world.scene.Frame();
    EXPECT_TRUE(diamond->diamondIdleParticle->isPlaying());
    diamond->OnTriggerEnter(*world.runnerCollider);
    EXPECT_EQ(world.RunDiamonds(), 1);
    // Only emission has to stop; the test does not ask for particles already in the air to vanish.
    EXPECT_FALSE(diamond->diamondIdleParticle->isEmitting());
}

TEST_F(ObjectsTemplatesTest, EachGatePairShowsItsKindsAndTakingTheLeftRemovesTheRight) {
    struct Case {
        const char* name;
        const char* left;
        const char* right;
        bool special;
    };
    const Case cases[] = {{"GateDamage", "DAMAGE", "RANGE", false},
                          {"GateRange", "RANGE", "INCOME", false},
                          {"GateIncome", "INCOME", "DAMAGE", false},
                          {"GateDualShot", "DUALSHOT", "DAMAGE", true},
                          {"GateSpreadShot", "SPREADSHOT", "RANGE", true}};
    float z = 30.0f;
    for (const Case& c : cases) {
        // The step is added before the call, so the pairs stand at 40, 50 and on to 80. Earlier
        // pairs stay in the scene, and the spacing keeps them apart.
        engine::Object& pair = Copy(c.name, z += 10.0f);
        auto* left = pair.transform().Find("Left")->object().GetComponent<GateController>();
        auto* right = pair.transform().Find("Right")->object().GetComponent<GateController>();
        world.scene.Frame();
        EXPECT_EQ(left->gateText->text, c.left);
        EXPECT_EQ(right->gateText->text, c.right);
        EXPECT_EQ(left->isSpecialGate, c.special) << c.name;
        ASSERT_NE(left->spriteRenderer, nullptr);
        // The link must lead to the right gate of this same copy and not to the one in the
        // template, or taking the left gate would leave its partner standing.
        EXPECT_EQ(left->neighbourGate, &right->object());
        left->OnTriggerEnter(*world.runnerCollider);
        EXPECT_FALSE(right->object().activeInScene()) << c.name;
        EXPECT_FALSE(left->canvas->activeSelf());
    }
    // The dual and spread shots taken above: four blades in all.
    EXPECT_EQ(world.thrower->objectsToThrow.size(), 4u);
    // Two pairs hold an income gate, but the one in the GateRange pair is on the right and is
    // removed untaken. Only the left one in GateIncome counts, so the income goes from 1 to 2.
    EXPECT_EQ(world.upgrades->_income, 2);
}

} // namespace
