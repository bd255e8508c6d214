// The rope keeps its length between its pinned ends and follows a connection target set at run time;
// it solves its constraints exactly as a plain pass-after-pass solver does, and sleeping once
// settled changes nothing that can be seen.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/core/Time.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeConnection.h"
#include "engine/scene/Object.h"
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

// The plain solver: verlet, then the constraints relaxed in order, pass after pass.
struct ReferenceRope {
    std::vector<Vec3> p, prev;
    void Step(const engine::Rope& r, Vec3 first, Vec3 last, float h) {
        const size_t n = p.size();
        const float keep = 1.0f - r.damping;
        for (size_t i = 1; i < n; ++i) {
            const Vec3 current = p[i];
            p[i] += (current - prev[i]) * keep + r.gravity * (h * h);
            prev[i] = current;
        }
        p[0] = prev[0] = first;
        p[n - 1] = last;
        const float rest = r.segmentLength();
        for (int it = 0; it < r.iterations; ++it)
            for (size_t i = 0; i + 1 < n; ++i) {
                const Vec3 d = p[i + 1] - p[i];
                const float dist = glm::length(d);
                if (dist < 1e-6f) continue;
                const Vec3 c = d * ((dist - rest) / dist) * r.stiffness;
                if (i == 0)
                    p[i + 1] -= c;
                else if (i + 1 == n - 1)
                    p[i] += c;
                else {
                    p[i] += c * 0.5f;
                    p[i + 1] -= c * 0.5f;
                }
            }
        prev[n - 1] = p[n - 1];
    }
};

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

// A blade on a rope to a hand: the blade's object starts the rope, the hand ends it.
struct HeldBlade {
    engine::Object* hand;
    engine::Object* blade;
    engine::Rope* rope;
    ReferenceRope reference;
    explicit HeldBlade(engine::Scene& scene) {
        hand = &scene.CreateObject("Hand");
        blade = &scene.CreateObject("Blade");
        hand->transform().SetPosition(Vec3(0.3f, 1, 0));
        blade->transform().SetPosition(Vec3(0.4f, 1, 0.1f));
        rope = blade->AddComponent<engine::Rope>();
        blade->AddComponent<engine::RopeConnection>()->target = &hand->transform();
        rope->length = 2.5f;
    }
    void Begin() { reference.p = reference.prev = rope->positions(); }
    // Moves both objects, runs one frame of both ropes and returns how far apart they are.
    float Frame(engine::Scene& scene, Vec3 handAt, Vec3 bladeAt) {
        hand->transform().SetPosition(handAt);
        blade->transform().SetPosition(bladeAt);
        scene.Frame(1.0 / 60.0);
        reference.Step(*rope, bladeAt, handAt, 1.0f / 60.0f);
        float worst = 0.0f;
        for (size_t i = 0; i < reference.p.size(); ++i)
            worst = std::max(worst, glm::length(rope->positions()[i] - reference.p[i]));
        return worst;
    }
};

TEST_F(RopeTest, SolvesExactlyAsThePlainSolverWhileItMoves) {
    HeldBlade held(scene);
    scene.Start();
    held.Begin();
    for (int f = 0; f < 400; ++f) { // a throw out and back, the hand swaying: never settled
        const float t = static_cast<float>(f) / 60.0f;
        const Vec3 hand(0.3f + 0.2f * std::sin(3.0f * t), 1.0f, 0.5f * t);
        const Vec3 blade = hand + Vec3(0.0f, 0.2f, 4.0f * std::sin(0.8f * t));
        ASSERT_EQ(held.Frame(scene, hand, blade), 0.0f) << "frame " << f;
        ASSERT_FALSE(held.rope->asleep());
    }
}

TEST_F(RopeTest, SleepsOnceSettledInTheRunningHandAndLooksTheSameThroughout) {
    HeldBlade held(scene);
    scene.Start();
    held.Begin();
    const Vec3 grip(0.1f, 0.0f, 0.1f); // the blade in the hand
    Vec3 hand(0.3f, 1, 0);
    float worst = 0.0f;
    float worstAsleep = 0.0f;
    int asleepFrames = 0;
    bool sleptWhileRunning = false;
    const auto frame = [&](Vec3 handAt, Vec3 bladeAt) {
        const float apart = held.Frame(scene, handAt, bladeAt);
        worst = std::max(worst, apart);
        if (held.rope->asleep()) worstAsleep = std::max(worstAsleep, apart);
        asleepFrames += held.rope->asleep() ? 1 : 0;
    };
    for (int f = 0; f < 1200; ++f) // standing: the slack swings out after the start's jerk
        frame(hand, hand + grip);
    EXPECT_GT(asleepFrames, 0);
    for (int f = 0; f < 1200; ++f) { // running at 7 units a second: wakes on the start, sleeps again
        hand.z += 7.0f / 60.0f;
        frame(hand, hand + grip);
        EXPECT_FALSE(f == 0 && held.rope->asleep());
        sleptWhileRunning = sleptWhileRunning || held.rope->asleep();
    }
    EXPECT_TRUE(sleptWhileRunning);
    for (int f = 1; f < 60; ++f) { // the throw wakes it at once
        hand.z += 7.0f / 60.0f;
        frame(hand, hand + grip + Vec3(0, 0, 0.1f * static_cast<float>(f)));
        EXPECT_FALSE(held.rope->asleep()) << "frame " << f;
    }
    // Asleep, the rope stays within a few thousandths of a unit (under a pixel) of where the plain
    // solver, which never sleeps, has it; the swing after it wakes starts from there and stays
    // within a few hundredths through the throw.
    EXPECT_LT(worstAsleep, 3e-3f);
    EXPECT_LT(worst, 0.05f);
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
