// Blades: the model shown by level, the damage from the upgrades and the rope tied to the hand,
// which sleeps once it hangs still in the hand and wakes when the blade flies.
#include <gtest/gtest.h>

#include "game/player/BladeModels.h"
#include "tests/game/player/PlayerRig.h"

namespace {

TEST(BladeModelTest, ModelByLevelNumber) {
    const struct {
        int level, model;
    } rows[] = {{1, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {9, 2}, {10, 3}, {13, 3}, {14, 4}, {60, 4}};
    for (const auto& r : rows)
        EXPECT_EQ(Korvel::BladeModelForLevel(r.level), r.model) << r.level;
}

TEST(BladeTest, ATakenBladeShowsOneModelCarriesTheUpgradedDamageAndIsTiedToTheHand) {
    PlayerTest::PlayerRig rig;
    rig.store.SetInt("DamageLevel", 2); // damage 3
    rig.Start();
    engine::Object* blade = rig.Blade(0);
    auto* controller = blade->GetComponent<Korvel::ProjectileController>();
    EXPECT_EQ(controller->damage, 3);
    EXPECT_GE(rig.Lines("CURRENT LEVEL FROM BLADES 1"), 1);
    int active = 0;
    for (size_t i = 0; i < controller->bladeBodies.size(); ++i)
        if (controller->bladeBodies[i]->activeSelf()) active += i == 0 ? 1 : 100;
    EXPECT_EQ(active, 1);
    auto* connection = blade->GetComponent<engine::RopeConnection>();
    EXPECT_EQ(connection->target, rig.runner->rightHand->transform().parent());
    EXPECT_TRUE(controller->GetRope()->enabled());
}

TEST(BladeTest, TheRopeSleepsHangingStillInTheHandAndWakesOnTheThrow) {
    PlayerTest::PlayerRig rig;
    rig.Start();
    const engine::Rope* rope = rig.Blade(0)->GetComponent<Korvel::ProjectileController>()->GetRope();
    rig.Frames(1500); // waiting at the start: the slack swings out, then hangs still
    EXPECT_TRUE(rope->asleep());
    rig.Press();
    rig.Frames(30);
    rig.Release();
    bool wokeInFlight = false;
    for (int f = 0; f < 30; ++f) {
        rig.Frame();
        wokeInFlight = wokeInFlight || !rope->asleep();
    }
    EXPECT_TRUE(wokeInFlight);
    EXPECT_NE(rig.thrower->currentStateName, "IdleState") << "the blade is out";
}

} // namespace
