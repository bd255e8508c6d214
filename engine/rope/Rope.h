// A rope of particles (position-based verlet) from its own object (or `start`) to the target of
// the RopeConnection on the same object. Both ends are pinned; the particles in between fall with
// gravity and keep their spacing by distance constraints. It runs on scaled time in the rope
// system after the frame steps, so it follows where the frame steps put its ends. The renderer
// draws `positions()` as a polyline of `width` and `color`.
#pragma once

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
    // Advances the simulation by dt seconds (the rope system calls this).
    void Simulate(float dt);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

    static constexpr float kStep = 1.0f / 60.0f; // longest simulation step
    static constexpr int kMaxSteps = 8;

private:
    friend class RopeSystem;
    Vec3 StartPoint() const;
    bool EndPoint(Vec3& out) const;
    void Step(float h);

    RopeConnection* connection_ = nullptr;
    std::vector<Vec3> positions_;
    std::vector<Vec3> previous_;
    int systemSlot_ = -1; // index in the scene's rope system while active
};

} // namespace engine
