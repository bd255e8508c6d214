// Animator states, cross-fade weights over the fade's duration and the blended stick-figure pose.
#include <gtest/gtest.h>

#include "engine/EngineScope.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace {

// Steps an animator through a scene with fixed frame lengths, so that fade weights and state
// clocks have exact expected values, and checks stick-figure poses without a scene. The animator
// tests add the component, start the scene, then change state and advance frames. The pose test
// passes a motion and its times to StickFigure::Pose and turns the result into joint positions
// with Solve. The scope is declared before the scene, so it is set up first and torn down last.
class AnimatorTest : public ::testing::Test {
protected:
    engine::EngineScope scope;
    engine::Scene scene;
};

TEST_F(AnimatorTest, CrossFadeShiftsWeightLinearlyOverItsDuration) {
    auto* animator = scene.CreateObject("Figure").AddComponent<engine::Animator>();
    scene.Start();
    EXPECT_EQ(animator->currentState(), "SK_Stickmans_Idle_Anim");
    animator->CrossFade("SK_Stickmans_Running_Anim", 0.1f);
    EXPECT_EQ(animator->currentState(), "SK_Stickmans_Running_Anim");
    EXPECT_EQ(animator->previousState(), "SK_Stickmans_Idle_Anim");
    EXPECT_FLOAT_EQ(animator->currentWeight(), 0.0f);

    // 0.05 s of a 0.1 s fade is half, so both weights are 0.5 and still add up to 1.
    scene.Frame(0.05);
    EXPECT_NEAR(animator->currentWeight(), 0.5f, 1e-4f);
    EXPECT_NEAR(animator->previousWeight(), 0.5f, 1e-4f);
    const engine::StickPose half = animator->GetPose();
    // The second 0.05 s completes the fade: the weight reaches 1 and the previous state's name is
    // cleared.
    scene.Frame(0.05);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_FLOAT_EQ(animator->currentWeight(), 1.0f);
    EXPECT_TRUE(animator->previousState().empty());

    // The pose half way is the average of idle and running at their own clocks.
    const engine::StickPose idle = engine::StickFigure::Pose(engine::StickMotion::Idle, 0.05f / 2.0f, 0.05f);
    const engine::StickPose run = engine::StickFigure::Pose(engine::StickMotion::Run, 0.0f, 0.0f);
    EXPECT_NEAR(half.spine, 0.5f * (idle.spine + run.spine), 1e-3f);
}

TEST_F(AnimatorTest, AskingForThePlayingStateKeepsItsClockAndUnknownNamesChangeNothing) {
    auto* animator = scene.CreateObject("Figure").AddComponent<engine::Animator>();
    animator->defaultState = "SK_Stickmans_Running_Anim";
    scene.Start();
    // After 0.33 s the running state stands at normalized time 0.5. Had the CrossFade below
    // restarted it, the clock would read 0.
    scene.Frame(0.33);
    animator->CrossFade("SK_Stickmans_Running_Anim", 0.1f);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
    animator->CrossFade("NoSuchState", 0.1f);
    EXPECT_EQ(animator->currentState(), "SK_Stickmans_Running_Anim");
    // Play switches without a fade, and the new state's clock reads 0 before another frame runs.
    animator->Play("SK_Stickmans_Death_Anim");
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, DeathEndsLyingOnTheGroundAndStandingPosesKeepTheFeetDown) {
    const engine::StickJoints dead =
        engine::StickFigure::Solve(engine::StickFigure::Pose(engine::StickMotion::Death, 1.0f, 1.0f));
    EXPECT_LT(dead.head.y, 0.35f);
    EXPECT_LT(dead.head.z, -1.0f); // fell backwards
    const engine::StickJoints idle =
        engine::StickFigure::Solve(engine::StickFigure::Pose(engine::StickMotion::Idle, 0.0f, 0.0f));
    EXPECT_NEAR(idle.foot[0].y, 0.0f, 0.02f);
    EXPECT_GT(idle.head.y, 1.5f);
    EXPECT_GT(idle.shoulder[0].x, 0.0f); // side 0 is the right (+x)
    const engine::StickJoints win =
        engine::StickFigure::Solve(engine::StickFigure::Pose(engine::StickMotion::Win, 0.0f, 0.0f));
    EXPECT_GT(win.hand[0].y, win.head.y); // arms up
}

} // namespace
