// Carries its object along a path spline: a speed in world units per second of scaled time, a
// lateral offset from the path (x sideways along the path's right, y along its up) and a rotation
// offset (Euler degrees added to the orientation the path gives). The object is moved on every
// frame step (execution order 100, after the game's own frame steps, so that a speed or offset
// written in a frame step shows in the same frame). A follower that reaches either end stops there.
#pragma once

#include "engine/path/PathSpline.h"
#include "engine/scene/Component.h"

namespace engine {

class PathFollower : public Component {
    TB_COMPONENT(PathFollower)
public:
    PathSpline* spline = nullptr;
    float followSpeed = 0.0f;  // world units per second; negative runs backwards
    Vec2 motionOffset{0.0f};   // x sideways from the path, y above it
    Vec3 rotationOffset{0.0f}; // Euler degrees on top of the path's orientation
    float startPercent = 0.0f; // placement when the follower is created
    bool follow = true;        // false: stays where it is (offsets still applied)
    bool applyRotation = true; // false: only the position follows the path

    static void DescribeFields(Fields<PathFollower>& f);

    void SetSpline(PathSpline* newSpline) { spline = newSpline; }
    // Places the follower at a fraction of the path at once (nothing in between is passed) and
    // moves the object there.
    void SetPercent(float fraction);
    float percent() const;
    double distance() const { return distance_; }
    // Moves the object to the current place with the current offsets.
    void ApplyPlacement();

    void OnCreate() override;
    void OnFrame() override;

private:
    double distance_ = 0.0; // world units from the path's start
    bool placed_ = false;
};

} // namespace engine
