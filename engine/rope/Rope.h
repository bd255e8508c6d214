// A rope of particles (position-based verlet) from its own object (or `start`) to the target of
// the RopeConnection on the same object. Both ends are pinned; the particles in between fall with
// gravity and keep their spacing by distance constraints. It runs on scaled time in the rope
// system after the frame steps, so it follows where the frame steps put its ends. A rope whose
// swing has died out sleeps: while its ends move together at an unchanged speed (a blade held in a
// running hand) it is carried along as it hangs, and the first other move (a throw, a turn, a stop)
// wakes it. The renderer draws `positions()` as a polyline of `width` and `color`.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class RopeConnection;

class Rope : public Component {
    TB_COMPONENT(Rope)
public:
    Transform* start = nullptr; // this object's transform when unset
    float length = 2.0f;        // rest length, world units
    int particleCount = 12;     // at least 2
    float stiffness = 1.0f;     // 0..1: share of each constraint error corrected per iteration
    int iterations = 8;         // constraint passes per simulation step
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    float damping = 0.02f; // share of velocity lost per simulation step
    float width = 0.03f;
    Color color{0.9f, 0.9f, 0.9f, 1.0f};

    static void DescribeFields(Fields<Rope>& f);

    const std::vector<Vec3>& positions() const { return positions_; }
    float segmentLength() const;
    // Lays the particles on the straight line between the ends, at rest.
    void ResetParticles();
    // Simulates again from the next frame on (a rope wakes by itself when its ends move apart).
    void Wake();
    bool asleep() const { return asleep_; }
    // Advances the simulation by dt seconds (the rope system calls this).
    void Simulate(float dt);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

    static constexpr float kStep = 1.0f / 60.0f; // longest simulation step
    static constexpr int kMaxSteps = 8;
    // Settled: no particle moves faster than this (units a second) against the ends, for this many
    // frames in a row; a swing that slow is far below a pixel.
    static constexpr float kSleepSpeed = 0.005f;
    static constexpr int kCalmFramesToSleep = 60;

private:
    friend class RopeSystem;
    Vec3 StartPoint() const;
    bool EndPoint(Vec3& out) const;
    // One step with the ends at first and (when pinned) last.
    void Step(float h, const Vec3& first, const Vec3& last, bool pinnedEnd);
    void BuildSchedule(int passes, bool pinnedEnd);

    // One distance constraint of the solver's order: particles first and first + 1, and the share
    // of the correction each of them takes.
    struct Constraint {
        uint32_t first;
        float firstShare;
        float secondShare;
    };

    RopeConnection* connection_ = nullptr;
    std::vector<Vec3> positions_;
    std::vector<Vec3> previous_;
    std::vector<Vec3> frameStart_; // positions when the frame's simulation began
    Vec3 lastStart_{0.0f};
    Vec3 lastEnd_{0.0f};
    Vec3 lastVelocity_{0.0f}; // of the start, over the last simulated frame
    std::vector<Constraint> schedule_;
    int schedulePasses_ = 0;
    int scheduleParticles_ = 0;
    bool schedulePinned_ = false;
    int calmFrames_ = 0;
    bool asleep_ = false;
    int systemSlot_ = -1; // index in the scene's rope system while active
};

} // namespace engine
