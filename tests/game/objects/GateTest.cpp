// Gates: the boost of each kind on the run's blades, range and income, the pair's neighbour, and
// the icon and label chosen from the kinds.
#include <gtest/gtest.h>

#include "tests/game/objects/ObjectsWorld.h"

namespace {

using Korvel::GateController;
using Korvel::GateType;
using objects_test::ObjectsWorld;

// Checks what a gate grants to the run and how it looks before and after it is taken. MakeGate()
// wires a gate by hand, Ready() adds the frame in which the gate picks its icon and label from its
// kinds, and Pass() calls the trigger handler with the runner's collider, with no physics
// involved. Boosts land on the shared world's thrower, blades and upgrades, so they add up when
// one test passes several gates.
class GateTest : public ::testing::Test {
protected:
    void SetUp() override { world.Start(); }

    // A gate on its layer with frame, icon holder (with the sprite renderer) and label canvas.
    GateController* MakeGate(GateType type) {
        engine::Object& o = world.scene.CreateObject("Gate");
        o.SetLayer(world.Layer("Gate"));
        o.transform().SetPosition(engine::Vec3(0.0f, 0.0f, 40.0f)); // away from the runner
        o.AddComponent<engine::BoxCollider>()->isTrigger = true;
        engine::Object& body = world.scene.CreateObject("Body", &o.transform());
        engine::Object& icon = world.scene.CreateObject("Icon", &o.transform());
        icon.AddComponent<engine::SpriteRenderer>();
        engine::Object& canvas = world.scene.CreateObject("Canvas", &o.transform());
        auto* gate = o.AddComponent<GateController>();
        // The label sits on the canvas object itself, so hiding the canvas hides the text with it.
        gate->gateText = canvas.AddComponent<engine::TextMeshLabel>();
        gate->body = &body;
        gate->spriteHolder = &icon;
        gate->canvas = &canvas;
        // The kinds have to be in place before the gate's first frame, because the icon and label
        // are chosen then. Tests that also need a neighbour call MakeGate() and run that frame
        // themselves.
        gate->gateType = type;
        gate->damageSprite = "gate_damage";
        gate->rangeSprite = "gate_range";
        gate->incomeSprite = "gate_income";
        gate->dualShotSprite = "gate_dual";
        gate->spreadShotSprite = "gate_spread";
        return gate;
    }
    GateController* Ready(GateType type) {
        GateController* gate = MakeGate(type);
        world.scene.Frame();
        return gate;
    }
    void Pass(GateController& gate) { gate.OnTriggerEnter(*world.runnerCollider); }

    ObjectsWorld world;
};

TEST_F(GateTest, IconAndLabelFollowTheLastKindAndShotGatesAreSpecial) {
    struct Case {
        GateType type;
        const char* sprite;
        const char* text;
        bool special;
    };
    // Kinds can be combined as flags. In the two combined rows the later kind gives the face:
    // Range with Income shows INCOME, and Damage with SpreadShot shows SPREADSHOT and is special
    // although Damage alone is not.
    const Case cases[] = {
        {GateType::Damage, "gate_damage", "DAMAGE", false},
        {GateType::Range, "gate_range", "RANGE", false},
        {GateType::Range | GateType::Income, "gate_income", "INCOME", false},
        {GateType::DualShot, "gate_dual", "DUALSHOT", true},
        {GateType::Damage | GateType::SpreadShot, "gate_spread", "SPREADSHOT", true},
    };
    for (const Case& c : cases) {
        GateController* gate = Ready(c.type);
        EXPECT_EQ(gate->spriteRenderer->sprite, c.sprite);
        EXPECT_EQ(gate->gateText->text, c.text);
        EXPECT_EQ(gate->isSpecialGate, c.special) << c.text;
    }
}

TEST_F(GateTest, RangeAndIncomeGatesRaiseTheRunStats) {
    const float range = world.thrower->maxThrowPow;
    GateController* rangeGate = Ready(GateType::Range);
    rangeGate->rangeToGive = 1.5f;
    Pass(*rangeGate);
    EXPECT_FLOAT_EQ(world.thrower->maxThrowPow, range + 1.5f);

    GateController* incomeGate = Ready(GateType::Income);
    // These amounts are there to be ignored: an income gate must not hand out the damage or range
    // it carries. Income goes from 1 to 2, the blade stays at 1 and the range keeps only the
    // earlier 1.5.
    incomeGate->damageToGive = 5;
    incomeGate->rangeToGive = 7.0f;
    Pass(*incomeGate);
    EXPECT_EQ(world.upgrades->_income, 2); // always exactly one more
    EXPECT_FLOAT_EQ(world.thrower->maxThrowPow, range + 1.5f);
    EXPECT_EQ(world.HeldBlade(0)->damage, 1);
}

TEST_F(GateTest, DamageReachesTheBladesHeldNowNotTheBladeTheSameGateAdds) {
    Pass(*Ready(GateType::DualShot));
    ASSERT_EQ(world.thrower->objectsToThrow.size(), 2u);
    Pass(*Ready(GateType::Damage)); // both blades held: both get the bonus
    EXPECT_EQ(world.HeldBlade(0)->damage, 2);
    EXPECT_EQ(world.HeldBlade(1)->damage, 2);

    // Damage is applied before the new blades are added. The two held blades go from 2 to 3, while
    // the two that this gate brings start at 1.
    Pass(*Ready(GateType::Damage | GateType::SpreadShot));
    ASSERT_EQ(world.thrower->objectsToThrow.size(), 4u);
    EXPECT_EQ(world.HeldBlade(0)->damage, 3);
    EXPECT_EQ(world.HeldBlade(1)->damage, 3);
    EXPECT_EQ(world.HeldBlade(2)->damage, 1); // added after the damage by the same gate
    EXPECT_EQ(world.HeldBlade(3)->damage, 1);
}

TEST_F(GateTest, DualThenSpreadShotGiveFourBladesAndRepeatsAddNone) {
    Pass(*Ready(GateType::DualShot));
    Pass(*Ready(GateType::SpreadShot));
    // The blade count goes 1, 2, 4 over the first two gates and stays at 4, since each kind of
    // shot is granted once.
    Pass(*Ready(GateType::DualShot));
    Pass(*Ready(GateType::SpreadShot));
    ASSERT_EQ(world.thrower->objectsToThrow.size(), 4u);
    EXPECT_TRUE(world.thrower->isHoldingTwoBlades);
    EXPECT_TRUE(world.thrower->hasDualShot);
    EXPECT_TRUE(world.thrower->hasSpreadShot);
    EXPECT_TRUE(world.HeldBlade(2)->isGoingLeft);
    EXPECT_TRUE(world.HeldBlade(3)->isGoingRight);
}

TEST_F(GateTest, TakingAGateRemovesItsNeighbourHidesItsFaceAndGrowsItsFrame) {
    GateController* taken = MakeGate(GateType::Range);
    GateController* other = MakeGate(GateType::Damage);
    // Each gate points at the other, so whichever is taken can remove its partner.
    taken->neighbourGate = &other->object();
    other->neighbourGate = &taken->object();
    world.scene.Frame();
    const float range = world.thrower->maxThrowPow;

    Pass(*taken);
    // The removed neighbour is still read here, so it has to be switched off rather than freed
    // during the pass.
    EXPECT_FALSE(other->object().activeInScene());
    EXPECT_FALSE(taken->spriteHolder->activeSelf());
    EXPECT_FALSE(taken->canvas->activeSelf());
    for (int i = 0; i < 70; ++i)
        world.scene.Frame(); // the 1 s growth
    EXPECT_FLOAT_EQ(taken->body->transform().localScale().x, 1.25f);

    Pass(*taken); // the trigger stays on: passing again grants again
    // The range was read before the first pass, so two passes at the default 1 each make 2.
    EXPECT_FLOAT_EQ(world.thrower->maxThrowPow, range + 2.0f);
}

TEST_F(GateTest, NothingIsGrantedBeforeTheRunnerRunsOrWhileNotPlaying) {
    GateController* gate = Ready(GateType::Damage | GateType::DualShot);
    // One condition is broken at a time and put right before the next, so each refusal stands by
    // itself: first the idle runner, then the finished game, then the wrong collider. Any leak
    // would show as a second blade or as damage 2.
    world.runner->bIsEnabled = false;
    Pass(*gate);
    world.runner->bIsEnabled = true;
    world.motor->gameState = Korvel::GameState::FINISHED;
    Pass(*gate);
    world.motor->gameState = Korvel::GameState::PLAYING;
    gate->OnTriggerEnter(world.BladeCollider(0)); // a blade is not the runner
    EXPECT_EQ(world.thrower->objectsToThrow.size(), 1u);
    EXPECT_EQ(world.HeldBlade(0)->damage, 1);
    EXPECT_TRUE(gate->spriteHolder->activeSelf());
}

} // namespace
