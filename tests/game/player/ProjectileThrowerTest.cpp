// The blade thrower: the power cap, the aim line and the throw distance, the full cycle back to
// idle, the dual and spread shots and what a new game leaves.
#include <gtest/gtest.h>

#include "tests/game/player/PlayerRig.h"

namespace {

using PlayerTest::PlayerRig;

// Follows the blade through one cycle: holding raises the power and draws the aim line, release
// sends the blades that far ahead, and after a wait they are pulled back into the hands and the
// thrower is idle again. The power rule is tested on a bare thrower without a scene; the rest
// plays through PlayerRig, where the thrower's current state tells how far the cycle has come.
// Each increment adds 0.25, so from 10 the twentieth gives 15 and the twenty-first would give
// 15.25, which the cap cuts to 15.2.
TEST(ThrowPowerTest, TheTwentyFirstIncrementCapsAtTheRange) {
    Korvel::ProjectileThrower thrower;
    thrower.maxThrowPow = 15.2f;
    thrower.throwPow = 10.0f;
    // There is no scene and no pointer in this test, so the held input is set by hand.
    thrower.ThrowState.bInputExists = true;
    const struct {
        int increments;
        float pow;
    } rows[] = {{1, 10.25f}, {20, 15.0f}, {21, 15.2f}, {40, 15.2f}};
    // Carried over from row to row, so the rows give running totals and must be in ascending
    // order: the second row adds 19 increments, not 20.
    int done = 0;
    for (const auto& r : rows) {
        for (; done < r.increments; ++done)
            thrower.ThrowState.FixedUpdateState(thrower);
        EXPECT_NEAR(thrower.throwPow, r.pow, 1e-4f) << r.increments;
    }
    // A range below 10 brings the power down to it on the first increment.
    thrower.maxThrowPow = 8.0f;
    // Starts above the cap on purpose: 10.25 after the increment is cut down to 8.
    thrower.throwPow = 10.0f;
    thrower.ThrowState.FixedUpdateState(thrower);
    EXPECT_FLOAT_EQ(thrower.throwPow, 8.0f);
}

class ProjectileThrowerTest : public ::testing::Test {
protected:
    void SetUp() override { rig.Start(); }
    void Hold(int frames) { rig.Frames(frames); }
    // Steps first and checks afterwards, so the result counts from 1 and a thrower that is idle
    // already still uses a frame. Returns -1 when the limit passes without reaching idle.
    int FramesUntilIdle(int limit) {
        for (int n = 1; n <= limit; ++n) {
            rig.Frame();
            if (rig.thrower->CurrentState == &rig.thrower->IdleState) return n;
        }
        return -1;
    }
    PlayerRig rig;
};

TEST_F(ProjectileThrowerTest, ANewGameHoldsOneBladeInTheRightHand) {
    ASSERT_EQ(rig.thrower->objectsToThrow.size(), 1u);
    EXPECT_EQ(rig.Blade(0)->transform().parent(), &rig.runner->rightHand->transform());
    EXPECT_EQ(rig.thrower->CurrentState, &rig.thrower->IdleState);
    EXPECT_FALSE(rig.aimLine->enabled());
    EXPECT_FLOAT_EQ(rig.thrower->maxThrowPow, 15.2f);
}

TEST_F(ProjectileThrowerTest, HoldAimsToTheCapThenReleaseThrowsThatFarAndTheBladesComeBack) {
    rig.Press();
    EXPECT_EQ(rig.runner->CurrentState, &rig.runner->RunState);
    EXPECT_EQ(rig.thrower->CurrentState, &rig.thrower->ThrowState);
    EXPECT_TRUE(rig.aimLine->enabled());
    // Half a second of holding is longer than the 21 increments the cap needs.
    Hold(30);
    EXPECT_FLOAT_EQ(rig.thrower->throwPow, 15.2f);
    // Drawn from where the runner was at the thrower's step, 0.1 up, 15.2 - 3 ahead.
    EXPECT_NEAR(rig.aimLine->GetPosition(1).z - rig.aimLine->GetPosition(0).z, 12.2f, 1e-3f);
    EXPECT_NEAR(rig.aimLine->GetPosition(0).y - rig.player->transform().position().y, 0.1f, 1e-3f);

    // Idle is also entered while the game is set up, so the log is emptied here to make the counts
    // below cover this one throw.
    rig.ClearLog();
    rig.Release();
    EXPECT_EQ(rig.Lines("Projectile entered ThrowedState"), 1);
    EXPECT_FALSE(rig.aimLine->enabled());
    int flight = 0;
    // The limit ends the loop if the flight does not finish.
    while (rig.thrower->CurrentState == &rig.thrower->ThrowedState && flight < 400) {
        rig.Frame();
        ++flight;
    }
    // The blade arrives as the flight ends, 15.2 ahead of the running runner.
    EXPECT_NEAR(rig.Blade(0)->transform().position().z - rig.player->transform().position().z, 15.2f, 0.3f);
    // Counted from the frame after the release: the flight, then the wait and the pull. If idle is
    // not reached, the -1 makes the sum far too small and the lower bound fails.
    const int back = flight + FramesUntilIdle(400);
    // 2 x waitTime and one frame at 60 frames per second; each float countdown may take one more.
    EXPECT_GE(back, 241);
    EXPECT_LE(back, 243);
    EXPECT_EQ(rig.Lines("Projectile entered WaitForPullState"), 1);
    EXPECT_EQ(rig.Lines("Projectile entered PullState"), 1);
    EXPECT_EQ(rig.Lines("Projectile entered IdleState"), 1);
    EXPECT_EQ(rig.Blade(0)->transform().parent(), &rig.runner->rightHand->transform());
}

TEST_F(ProjectileThrowerTest, DualThenSpreadGivesFourBladesAlternatingHandsAndSpreadGoals) {
    rig.Press();
    rig.Release(); // a throw with power 10.25 or so
    FramesUntilIdle(400);
    rig.thrower->AddDualShot();
    rig.thrower->AddSpreadShot();
    rig.thrower->AddSpreadShot(); // a second spread changes nothing
    ASSERT_EQ(rig.thrower->objectsToThrow.size(), 4u);
    EXPECT_TRUE(rig.thrower->isHoldingTwoBlades);
    // Entering idle again hands out the blades: even indexes go to the right hand, odd ones to the
    // left.
    rig.thrower->ChangeState(rig.thrower->IdleState);
    for (size_t i = 0; i < 4; ++i) {
        engine::Object* hand = i % 2 == 0 ? rig.runner->rightHand : rig.runner->leftHand;
        EXPECT_EQ(rig.Blade(i)->transform().parent(), &hand->transform()) << i;
    }
    // The spread's two blades. The pointers are kept so that their direction flags can still be
    // read after the new game has taken them out of the thrower's list.
    auto* third = rig.Blade(2)->GetComponent<Korvel::ProjectileController>();
    auto* fourth = rig.Blade(3)->GetComponent<Korvel::ProjectileController>();
    EXPECT_TRUE(third->isGoingLeft);
    EXPECT_TRUE(fourth->isGoingRight);

    rig.Press();
    rig.Frames(20);
    rig.Release();
    while (rig.thrower->CurrentState == &rig.thrower->ThrowedState)
        rig.Frame();
    // Goals are measured from the runner's x. The first blade flies straight, the dual one lands
    // 1.5 to the left, and the spread pair 4 to either side.
    const float x = rig.player->transform().position().x;
    EXPECT_NEAR(rig.Blade(0)->transform().position().x - x, 0.0f, 0.2f);
    EXPECT_NEAR(rig.Blade(1)->transform().position().x - x, -1.5f, 0.2f);
    EXPECT_NEAR(rig.Blade(2)->transform().position().x - x, -4.0f, 0.2f);
    EXPECT_NEAR(rig.Blade(3)->transform().position().x - x, 4.0f, 0.2f);

    rig.motor->StartGameInstantly(false);
    ASSERT_EQ(rig.thrower->objectsToThrow.size(), 1u);
    EXPECT_FALSE(rig.thrower->hasDualShot);
    EXPECT_FALSE(rig.thrower->hasSpreadShot);
    EXPECT_FALSE(rig.thrower->isHoldingTwoBlades);
    EXPECT_FALSE(third->isGoingLeft);
    EXPECT_FALSE(fourth->isGoingRight);
}

TEST_F(ProjectileThrowerTest, AFingerOnTheUiWhileIdleStartsNoAim) {
    // The hit test reports the interface under any position, so the press and the five held frames
    // after it all count as being on it.
    engine::Input::SetUiHitTest([](engine::Vec2) { return true; });
    rig.Press();
    rig.Frames(5);
    EXPECT_FALSE(rig.runner->bIsEnabled);
    EXPECT_EQ(rig.thrower->CurrentState, &rig.thrower->IdleState);
}

} // namespace
