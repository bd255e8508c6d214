// Ease curves, tweens over frames with delays and callbacks, the shake's return to its origin and
// tweens dropped with their objects.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

namespace {

using engine::Ease;
using engine::Vec3;

// Steps a live scene in sixtieth-of-a-second frames and compares transforms and tween handles with
// values worked out from the durations. The ease checks call the curves directly and need no
// scene; the other tests share a fixture whose scene starts before objects are created. Tweens
// advance through scene.Frame, so a test sets up its tweens, runs a counted number of frames and
// then reads the transform. Several counts run a frame past the end, to allow for rounding in the
// summed time.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes draws from the engine's generator repeat from run to run.
        engine::Random::Seed(7);
        scene.Start();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Frame(1.0 / 60.0);
    }
    engine::Scene scene;
    // Taken from the scene, so it has to stay declared after it: members are initialised in order
    // of declaration.
    engine::TweenSystem& tweens = engine::TweenSystem::Of(scene);
};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndInOutCurvesPassTheMiddle) {
    const Ease all[] = {Ease::Linear,   Ease::InQuad,     Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,
                        Ease::OutCubic, Ease::InOutCubic, Ease::InQuint,   Ease::OutQuint,  Ease::InOutQuint,
                        Ease::InExpo,   Ease::OutExpo,    Ease::InOutExpo, Ease::InOutSine};
    for (Ease e : all) {
        EXPECT_FLOAT_EQ(engine::EvaluateEase(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(engine::EvaluateEase(e, 1.0f), 1.0f);
    }
    // An in-out curve joins two mirrored halves, so it passes through 0.5 at half time; the
    // tolerance absorbs rounding.
    for (Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuint, Ease::InOutExpo, Ease::InOutSine})
        EXPECT_NEAR(engine::EvaluateEase(e, 0.5f), 0.5f, 1e-5f);
    // The strong ease-in-out barely moves in its first tenth.
    EXPECT_LT(engine::EvaluateEase(Ease::InOutStrong, 0.1f), 0.001f);
}

TEST_F(TweenTest, MoveWaitsForItsDelayThenEasesToItsTargetAndCallsBack) {
    auto& rig = scene.CreateObject("Rig");
    rig.transform().SetLocalPosition(Vec3(1, 2, 3));
    int completed = 0;
    tweens.MoveLocal(rig.transform(), Vec3(0, 22.5f, 5.1f), 1.0f)
        .SetDelay(0.5f)
        .SetEase(Ease::InOutQuint)
        .OnComplete([&] { ++completed; });
    rig.transform().SetLocalPosition(Vec3(0, 2, 3)); // the start value is read when the delay ends
    // 30 frames are 0.5 s, just the delay, so the tween has not moved anything yet.
    Frames(30);
    EXPECT_EQ(rig.transform().localPosition(), Vec3(0, 2, 3));
    Frames(30);
    // Half of the 1 s move has run: y is 2 + (22.5 - 2) * 0.5 = 12.25.
    EXPECT_NEAR(rig.transform().localPosition().y, 12.25f, 0.05f); // half way, middle of the curve
    Frames(30);
    EXPECT_EQ(rig.transform().localPosition(), Vec3(0, 22.5f, 5.1f));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, RotateAndScaleReachTheirTargetsAndFrozenTimeHoldsThem) {
    auto& rig = scene.CreateObject("Rig");
    tweens.RotateLocal(rig.transform(), Vec3(9.45f, -180.0f, 0.0f), 2.0f).SetEase(Ease::InOutStrong);
    tweens.ScaleLocal(rig.transform(), Vec3(1.25f), 1.0f);
    engine::Time::SetTimeScale(0.0f);
    // Two seconds of frames would finish the 1 s scale if it ignored the time scale.
    Frames(120);
    EXPECT_EQ(rig.transform().localScale(), Vec3(1.0f));
    engine::Time::SetTimeScale(1.0f);
    // 121 frames are a little over the rotation's 2 s.
    Frames(121);
    EXPECT_EQ(rig.transform().localScale(), Vec3(1.25f));
    const engine::Quat want = engine::EulerDegrees(Vec3(9.45f, -180.0f, 0.0f));
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared with 1, not its sign.
    EXPECT_NEAR(std::fabs(glm::dot(rig.transform().localRotation(), want)), 1.0f, 1e-5f);
}

TEST_F(TweenTest, ShakeStaysWithinStrengthFadesAndReturnsToItsOrigin) {
    auto& camera = scene.CreateObject("Camera");
    const Vec3 origin(0, 10, -8);
    camera.transform().SetLocalPosition(origin);
    auto shake = tweens.ShakePosition(camera.transform(), 0.5f, 3.0f, 100, 100.0f, true);
    // The largest distance in frames 0 to 9 and in frames 20 to 29; the middle ten count for
    // neither, which keeps the two phases apart.
    float early = 0.0f, late = 0.0f;
    for (int i = 0; i < 30; ++i) {
        scene.Frame(1.0 / 60.0);
        const float d = glm::length(camera.transform().localPosition() - origin);
        EXPECT_LE(d, 3.0f + 1e-4f);
        (i < 10 ? early : late) = std::max(i < 10 ? early : late, i < 10 || i >= 20 ? d : 0.0f);
    }
    EXPECT_GT(early, 1.0f);
    EXPECT_LT(late, early);
    // The loop's 30 frames add up to the 0.5 s duration; one more makes sure the shake has ended.
    scene.Frame(1.0 / 60.0);
    EXPECT_FALSE(shake.IsActive());
    EXPECT_NEAR(glm::length(camera.transform().localPosition() - origin), 0.0f, 1e-4f);
}

TEST_F(TweenTest, CompletingAShakeAtOnceLeavesTheOriginAndKilledTweensStop) {
    auto& camera = scene.CreateObject("Camera");
    auto shake = tweens.ShakePosition(camera.transform(), 1.0f, 2.0f, 30, 90.0f, false);
    // The long delay keeps this move waiting through the five frames, so the shake alone can
    // displace the camera.
    auto move = tweens.MoveLocal(camera.transform(), Vec3(5, 0, 0), 1.0f).SetDelay(10.0f);
    Frames(5);
    shake.Complete();
    EXPECT_NEAR(glm::length(camera.transform().localPosition()), 0.0f, 1e-5f);
    // One tween is killed, the waiting move: the completed shake no longer counts.
    EXPECT_EQ(tweens.KillTarget(camera.transform()), 1);
    EXPECT_FALSE(move.IsActive());
    // If the handle still reached a tween, this would put the camera at x = 5.
    move.SetDelay(0.0f).Complete(); // a handle of an ended tween is harmless
    EXPECT_NEAR(glm::length(camera.transform().localPosition()), 0.0f, 1e-5f);
}

TEST_F(TweenTest, TweensOfADestroyedObjectAreDroppedWithoutCallbacks) {
    auto& body = scene.CreateObject("Body");
    bool called = false;
    tweens.ScaleLocal(body.transform(), Vec3(0.0f), 1.0f).OnComplete([&] { called = true; });
    Frames(2);
    scene.Destroy(body);
    // Two seconds of frames outlast the 1 s tween, so a callback that was still pending would have
    // run by now.
    Frames(120);
    EXPECT_FALSE(called);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

} // namespace
