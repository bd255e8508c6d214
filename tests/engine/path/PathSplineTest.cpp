// Path spline measurement and evaluation, the follower's motion and offsets, and the drag source.
#include <gtest/gtest.h>

#include "engine/EngineScope.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/input/Input.h"
#include "engine/path/PathFollower.h"
#include "engine/path/PathSpline.h"
#include "engine/path/TouchDragInput.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Vec3;

// Splines are built in memory and checked against lengths that can be worked out by hand, mostly
// on straight paths along z. Points start at the origin, and a spacing of 0 stacks them there for
// a test to move. Spline tests only set points and evaluate; the follower and drag tests also
// start the scene and drive it in frames of 1/60 s, since movement happens there.
std::vector<engine::PathPoint> StraightPoints(int count, float spacing) {
    std::vector<engine::PathPoint> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        points[static_cast<size_t>(i)].position = Vec3(0.0f, 0.0f, spacing * i);
    return points;
}

class PathTest : public ::testing::Test {
protected:
    // Declared before the scene, so it is built first and outlives it: members are destroyed in
    // reverse order.
    engine::EngineScope scope;
    engine::Scene scene;
};

TEST_F(PathTest, StraightPathMeasuresByArcLengthAndLocatesItsPoints) {
    auto* spline = scene.CreateObject("Spline").AddComponent<engine::PathSpline>();
    spline->SetPoints(StraightPoints(64, 10.0f));
    // 64 points make 63 segments of 10 units. Point 62 is therefore one segment short of the end,
    // at 620.
    EXPECT_NEAR(spline->length(), 630.0f, 1e-3f);
    EXPECT_NEAR(spline->GetFractionOfPoint(62), 620.0f / 630.0f, 1e-5f);
    EXPECT_FLOAT_EQ(spline->GetFractionOfPoint(0), 0.0f);
    EXPECT_FLOAT_EQ(spline->GetFractionOfPoint(63), 1.0f);
    const engine::PathSample s = spline->Evaluate(0.5f);
    // Half of 630 falls midway between points 31 (310) and 32 (320), so the position has to be
    // interpolated.
    EXPECT_NEAR(s.position.z, 315.0f, 1e-3f);
    EXPECT_NEAR(s.position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(s.forward - engine::kForward), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(s.right - engine::kRight), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(s.Rotation() * engine::kForward - engine::kForward), 0.0f, 1e-5f);
}

TEST_F(PathTest, UnevenPointsAreEvaluatedByDistanceNotByPoint) {
    auto* spline = scene.CreateObject("Spline").AddComponent<engine::PathSpline>();
    auto points = StraightPoints(3, 0.0f);
    points[1].position = Vec3(0, 0, 10);
    points[2].position = Vec3(0, 0, 40);
    spline->SetPoints(points);
    // The point lies 10 units along a path of 40. Counting by points would give 0.5 here, and z =
    // 10 instead of 20 in the next check.
    EXPECT_NEAR(spline->GetFractionOfPoint(1), 0.25f, 1e-4f);
    EXPECT_NEAR(spline->EvaluatePosition(0.5f).z, 20.0f, 0.05f);
}

TEST_F(PathTest, CornerIsRoundedByAutomaticHandlesAndStaysMeasured) {
    auto* spline = scene.CreateObject("Spline").AddComponent<engine::PathSpline>();
    auto points = StraightPoints(3, 0.0f);
    points[1].position = Vec3(0, 0, 10);
    points[2].position = Vec3(10, 0, 10);
    spline->SetPoints(points);
    // The straight line between the ends is about 14.14 long and the two sides add up to 20.
    EXPECT_GT(spline->length(), 14.2f); // longer than the chord, shorter than the corner
    EXPECT_LT(spline->length(), 21.0f);
    // The fraction goes back into Evaluate, so measuring and evaluating must agree on where the
    // point lies.
    const engine::PathSample mid = spline->Evaluate(spline->GetFractionOfPoint(1));
    EXPECT_NEAR(glm::length(mid.position - Vec3(0, 0, 10)), 0.0f, 1e-3f); // passes through its points
    EXPECT_GT(mid.forward.x, 0.3f);                                       // turning towards +x
}

TEST_F(PathTest, FollowerMovesAtItsSpeedWithOffsetsAndStopsAtTheEnd) {
    auto* spline = scene.CreateObject("Spline").AddComponent<engine::PathSpline>();
    spline->SetPoints(StraightPoints(3, 10.0f)); // 20 units
    auto& runner = scene.CreateObject("Runner");
    auto* follower = runner.AddComponent<engine::PathFollower>();
    follower->SetSpline(spline);
    follower->SetPercent(0.1f);
    // SetPercent places the object at once, before the scene has started: 0.1 of 20 units is 2.
    EXPECT_NEAR(runner.transform().position().z, 2.0f, 1e-4f);

    follower->followSpeed = 6.0f;
    // The offset is taken across the path; as this one runs along z, it shows up unchanged in
    // world x and y.
    follower->motionOffset = engine::Vec2(0.5f, 0.25f);
    follower->rotationOffset = Vec3(0.0f, 22.0f, 0.0f);
    scene.Start();
    for (int i = 0; i < 30; ++i)
        scene.Frame(1.0 / 60.0);
    const Vec3 p = runner.transform().position();
    EXPECT_NEAR(p.z, 5.0f, 1e-3f); // 2 + 6 * 0.5 s
    EXPECT_NEAR(p.x, 0.5f, 1e-5f);
    EXPECT_NEAR(p.y, 0.25f, 1e-5f);
    EXPECT_NEAR(runner.transform().eulerAngles().y, 22.0f, 1e-3f);

    // Five more seconds at speed 6 would cover 30 units with only 15 left, so the follower must
    // hold at the end instead of running on or starting over.
    for (int i = 0; i < 300; ++i)
        scene.Frame(1.0 / 60.0);
    EXPECT_NEAR(runner.transform().position().z, 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(follower->percent(), 1.0f);
}

struct DragSink : engine::Component {
    TB_COMPONENT(DragSink)
public:
    static void DescribeFields(engine::Fields<DragSink>&) {}
    // Adds up instead of keeping the last amount, so every delivery counts in the checks.
    void TranslateA(float amount) { total += amount; }
    float total = 0.0f;
};
// The test binds the drag by these names as strings; renaming the class or the method means
// changing the strings too.
TB_REGISTER_COMPONENT(DragSink, 0)
TB_REGISTER_FLOAT_OPERATION(DragSink, TranslateA)

TEST_F(PathTest, DragSourceDeliversHorizontalMovementToTheBoundOperation) {
    engine::Input::SetScreenSize({1000.0f, 2000.0f});
    auto& player = scene.CreateObject("Player");
    auto* sink = player.AddComponent<DragSink>();
    auto& source = scene.CreateObject("Drag");
    auto* drag = source.AddComponent<engine::TouchDragInput>();
    drag->target = &player;
    drag->componentType = "DragSink";
    drag->operation = "TranslateA";
    scene.Start();

    // Input is fed between BeginFrame and the scene's frame, so the drag source sees it in that
    // same frame.
    auto frame = [&](auto feed) {
        engine::Input::BeginFrame();
        feed();
        scene.Frame(1.0 / 60.0);
    };
    frame([] { engine::Input::PointerDown(500.0f, 1000.0f); });
    frame([] { engine::Input::PointerMove(600.0f, 900.0f); }); // +100 px right
    frame([] { engine::Input::PointerMove(550.0f, 900.0f); }); // -50 px
    frame([] {});                                              // held still
    // 0.1 - 0.05 + 0: the press itself and the vertical move from 1000 to 900 add nothing.
    EXPECT_NEAR(sink->total, 0.05f, 1e-6f);                    // fractions of the 1000 px width

    // The unit changes while the pointer is still down. The total is not reset, so the 30 px from
    // 550 to 580 come on top of 0.05.
    drag->unit = engine::DragUnit::Pixels;
    frame([] { engine::Input::PointerMove(580.0f, 900.0f); });
    EXPECT_NEAR(sink->total, 30.05f, 1e-4f);
}

} // namespace
