// The rope keeps its length between its pinned ends and follows a connection target set at run time.
#include <gtest/gtest.h>

#include "engine/core/EngineScope.h"
#include "engine/core/Time.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeConnection.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Vec3;

float SegmentSpread(const engine::Rope& rope) {
    float worst = 0.0f;
    const auto& p = rope.positions();
    for (size_t i = 0; i + 1 < p.size(); ++i)
        worst = std::max(worst, std::fabs(glm::length(p[i + 1] - p[i]) - rope.segmentLength()));
    return worst;
}

class RopeTest : public ::testing::Test {
protected:
    engine::EngineScope scope;
    engine::Scene scene;
};

TEST_F(RopeTest, FreeRopeSettlesHangingAtItsLength) {
    auto& blade = scene.CreateObject("Blade");
    blade.transform().SetPosition(Vec3(0, 5, 0));
    auto* rope = blade.AddComponent<engine::Rope>();
    rope->length = 2.0f;
    rope->particleCount = 10;
    scene.Start();
    blade.transform().SetPosition(Vec3(1, 5, 0)); // jerk it sideways
    for (int i = 0; i < 600; ++i)
        scene.Frame(1.0 / 60.0);
    EXPECT_LT(SegmentSpread(*rope), 0.01f);
    const Vec3 tip = rope->positions().back();
    EXPECT_NEAR(tip.x, 1.0f, 0.05f); // hangs straight down again
    EXPECT_NEAR(tip.y, 3.0f, 0.05f);
}

TEST_F(RopeTest, PinnedRopeFollowsTheTargetSetAtRunTimeAndSags) {
    auto& hand = scene.CreateObject("Hand");
    hand.transform().SetPosition(Vec3(1.5f, 5, 0));
    auto& blade = scene.CreateObject("Blade");
    blade.transform().SetPosition(Vec3(0, 5, 0));
    auto* rope = blade.AddComponent<engine::Rope>();
    auto* connection = blade.AddComponent<engine::RopeConnection>();
    rope->length = 2.0f;
    scene.Start();
    connection->SetTarget(&hand.transform());
    for (int i = 0; i < 300; ++i)
        scene.Frame(1.0 / 60.0);
    const auto& p = rope->positions();
    EXPECT_NEAR(glm::length(p.back() - Vec3(1.5f, 5, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(p.front() - Vec3(0, 5, 0)), 0.0f, 1e-5f);
    EXPECT_LT(SegmentSpread(*rope), 0.01f);
    EXPECT_LT(p[p.size() / 2].y, 4.7f); // the slack hangs below the line between the ends
}

TEST_F(RopeTest, FrozenTimeFreezesTheRope) {
    auto& blade = scene.CreateObject("Blade");
    auto* rope = blade.AddComponent<engine::Rope>();
    scene.Start();
    engine::Time::SetTimeScale(0.0f);
    blade.transform().SetPosition(Vec3(3, 0, 0));
    const Vec3 tip = rope->positions().back();
    for (int i = 0; i < 10; ++i)
        scene.Frame(1.0 / 60.0);
    EXPECT_EQ(rope->positions().back(), tip);
    engine::Time::SetTimeScale(1.0f);
}

} // namespace
