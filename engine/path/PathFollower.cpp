/*
 * Tracks a distance along a spline and turns it into the object's transform. SetPercent and
 * OnFrame change the distance, then ApplyPlacement converts it to a fraction, samples the spline
 * and adds the offsets. Storing a distance rather than a fraction keeps the speed in world units
 * whatever the path's length.
 */
#include "engine/path/PathFollower.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/scene/Transform.h"

namespace engine {

TB_REGISTER_COMPONENT(PathFollower, 100)

void PathFollower::DescribeFields(Fields<PathFollower>& f) {
    f.Field("spline", &PathFollower::spline);
    f.Field("followSpeed", &PathFollower::followSpeed);
    f.Field("motionOffset", &PathFollower::motionOffset);
    f.Field("rotationOffset", &PathFollower::rotationOffset);
    f.Field("startPercent", &PathFollower::startPercent);
    f.Field("follow", &PathFollower::follow);
    f.Field("applyRotation", &PathFollower::applyRotation);
}

// The authored start place, unless code placed the follower before its creation step.
void PathFollower::OnCreate() {
    if (spline && !placed_) SetPercent(startPercent);
}

void PathFollower::SetPercent(float fraction) {
    // Stays false without a spline, so OnCreate still applies startPercent if a spline is assigned
    // before it runs.
    placed_ = spline != nullptr;
    distance_ = spline ? static_cast<double>(Clamp01(fraction)) * spline->length() : 0.0;
    ApplyPlacement();
}

float PathFollower::percent() const {
    return spline ? spline->DistanceToFraction(distance_) : 0.0f;
}

void PathFollower::ApplyPlacement() {
    if (!spline || spline->pointCount() == 0) return;
    const PathSample s = spline->Evaluate(percent());
    const Vec3 position = s.position + s.right * motionOffset.x + s.up * motionOffset.y;
    if (applyRotation)
        transform().SetPositionAndRotation(position, s.Rotation() * EulerDegrees(rotationOffset));
    else
        transform().SetPosition(position);
}

void PathFollower::OnFrame() {
    if (!spline) return;
    if (follow && followSpeed != 0.0f) {
        const double total = spline->length();
        // At speed 5, a step of 0.1 s adds 0.5 units; the clamp stops the follower at 0 or at the
        // full length.
        distance_ = std::clamp(distance_ + static_cast<double>(followSpeed) * Time::deltaTime(), 0.0, total);
    }
    // Runs even when the follower is not advancing, so changed offsets still show.
    ApplyPlacement();
}

} // namespace engine
