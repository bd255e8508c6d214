// Path movement: the damping factor, the damped approach of a drag, the clamp to the band and its
// edge correction, the steering dead zone, input scaled by time or given in self space, the reset.
#include <gtest/gtest.h>

#include "game/player/MovementMath.h"
#include "tests/game/player/PlayerRig.h"

namespace {

using Korvel::MovementMath::DampingFactor;
using PlayerTest::PlayerRig;

// Most cases here drive the whole rig from frame to frame: a drag adds to a pending amount, each
// running frame moves a damped share of it into the follower's sideways offset, and the clamp
// holds that offset inside the band. The damping function is checked on its own first; its rows
// agree with 1 - exp(-rate * dt), so 10 at 1/60 s gives 0.1535, while a negative rate gives 1 and
// a rate of 0 gives 0. The fixture's tests start from an idle runner, so nothing pending is used
// up until a press starts the run.
TEST(MovementMathTest, DampingFactorByRateAndFrameTime) {
    struct Row {
        float rate, dt, factor;
    };
    const Row rows[] = {{10.0f, 1.0f / 60.0f, 0.1535f},
                        {10.0f, 1.0f / 30.0f, 0.2835f},
                        {-1.0f, 1.0f / 60.0f, 1.0f},
                        {0.0f, 1.0f / 60.0f, 0.0f}};
    for (const Row& r : rows)
        EXPECT_NEAR(DampingFactor(r.rate, r.dt), r.factor, 1e-4f) << r.rate << " " << r.dt;
}

class PlayerMovementTest : public ::testing::Test {
protected:
    void SetUp() override { rig.Start(); }
    // The movement controller steers by writing the follower's motion offset, so x here is the
    // distance from the path's centre line and not a world position.
    float Offset() const { return rig.follower->motionOffset.x; }
    PlayerRig rig;
};

TEST_F(PlayerMovementTest, OneDragApproachesExponentiallyAndClampsAtTheEdge) {
    rig.movement->TranslateA(1.0f);
    // After n frames the offset is 1 - exp(-n / 6): 0.1535, 0.2835, 0.3935, 0.4866. The fifth
    // value would be 0.5654, past the band, so the clamp leaves 0.5.
    const float expected[] = {0.1535f, 0.2835f, 0.3935f, 0.4866f, 0.5f};
    rig.Press(); // the press that sets the runner going is the first processed frame
    for (int frame = 0; frame < 5; ++frame) {
        if (frame > 0) rig.Frame([] {});
        EXPECT_NEAR(Offset(), expected[frame], 1e-3f) << "frame " << frame + 1;
    }
    EXPECT_FLOAT_EQ(rig.movement->XValueToBeClamped(), 0.5f);
    EXPECT_TRUE(rig.movement->isGoingRight);
    // More input to the right is still pending; a drag back moves away from the edge at once.
    rig.movement->TranslateA(-3.0f);
    // Less than 1 unit to the right was still pending, so adding -3 leaves a sum below -2 and this
    // one frame already moves left.
    rig.Frame();
    EXPECT_LT(Offset(), 0.5f);
    EXPECT_FALSE(rig.movement->isGoingRight);
    EXPECT_FALSE(rig.movement->isGoingStraight);
}

TEST_F(PlayerMovementTest, NoInputKeepsTheRunnerCentredAndStraight) {
    rig.Press();
    EXPECT_FLOAT_EQ(Offset(), 0.0f);
    EXPECT_FLOAT_EQ(rig.follower->motionOffset.y, 0.0f);
    EXPECT_FALSE(rig.movement->isGoingRight);
    EXPECT_TRUE(rig.movement->isGoingStraight);
}

// The limit of 0.05 itself still counts as straight. The check looks at the pending amount before
// damping takes its share: 0.0501 after one frame would be about 0.0424 and could not count as a
// turn.
TEST_F(PlayerMovementTest, DeadZoneOfPendingInput) {
    struct Row {
        float pending;
        bool right, straight;
    };
    const Row rows[] = {
        {0.05f, false, true}, {0.0501f, true, false}, {-0.05f, false, true}, {-0.0501f, false, false}};
    rig.Press();
    for (const Row& r : rows) {
        // Each frame leaves part of the earlier input pending, so only the difference is added to
        // land on the row's value. After the 0.05 row about 0.0423 remains, and roughly 0.0078
        // more makes 0.0501.
        rig.movement->TranslateWorld(engine::Vec3(r.pending - rig.movement->RemainingDelta().x, 0.0f, 0.0f));
        rig.Frame();
        EXPECT_EQ(rig.movement->isGoingRight, r.right) << r.pending;
        EXPECT_EQ(rig.movement->isGoingStraight, r.straight) << r.pending;
    }
}

TEST_F(PlayerMovementTest, ScaledByTimeAndSelfSpaceInput) {
    rig.movement->ScaleByTime = true;
    rig.movement->TranslateA(1.0f);
    // The runner is idle, so nothing has been consumed and the 1 unit times the frame time of 1/60
    // s is still there in full.
    EXPECT_NEAR(rig.movement->RemainingDelta().x, 1.0f / 60.0f, 1e-6f);

    engine::Object& target = rig.scene.CreateObject("Turned");
    // Half a turn about y points the target's own +x along world -x, which is why the self-space
    // drag of +1 arrives as -1.
    target.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    rig.movement->ScaleByTime = false;
    rig.movement->Space = Korvel::MovementSpace::Self;
    rig.movement->Target = &target;
    const float before = rig.movement->RemainingDelta().x;
    rig.movement->TranslateA(1.0f);
    EXPECT_NEAR(rig.movement->RemainingDelta().x - before, -1.0f, 1e-5f);
}

TEST_F(PlayerMovementTest, InputWhileIdleWaitsAndANewGameDiscardsItAndReturnsToTheStart) {
    rig.movement->TranslateA(2.0f);
    rig.Frames(3);
    EXPECT_FLOAT_EQ(Offset(), 0.0f); // still idle: nothing applied, nothing lost
    EXPECT_FLOAT_EQ(rig.movement->RemainingDelta().x, 2.0f);

    rig.Press();
    rig.Frames(30);
    EXPECT_FLOAT_EQ(Offset(), 0.5f);
    // Pending input is put back just before the restart, so the zero below proves that the new
    // game discards it and not that the frames used it up.
    rig.movement->TranslateA(5.0f);
    rig.motor->StartGameInstantly(false);
    EXPECT_FALSE(rig.runner->bIsEnabled);
    EXPECT_FLOAT_EQ(rig.movement->RemainingDelta().x, 0.0f);
    EXPECT_FLOAT_EQ(Offset(), 0.0f);
    EXPECT_EQ(rig.follower->rotationOffset, engine::Vec3(0.0f));
    // 2 % of the 100-unit path, the follower's start percent, which is z 2.
    EXPECT_NEAR(rig.follower->percent(), 0.02f, 1e-5f);
    EXPECT_NEAR(rig.player->transform().position().z, 2.0f, 1e-3f);
}

} // namespace
