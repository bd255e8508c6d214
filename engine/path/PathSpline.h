// A path through the world made of control points joined by cubic curves. Points are kept in world
// space and can be replaced all at once; the spline measures itself by arc length so that a
// fraction of the path (0 at the first point, 1 at the last) means a fraction of its length.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/path/PathPoint.h"
#include "engine/scene/Component.h"

namespace engine {

enum class PathSpace { World, Local };

// What the path looks like at one place along it.
struct PathSample {
    Vec3 position{0.0f};
    Vec3 forward = kForward; // unit tangent in the direction of travel
    Vec3 up = kUp;           // unit normal, perpendicular to forward
    Vec3 right = kRight;     // up x forward
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float size = 1.0f;
    Quat Rotation() const;
};

class PathSpline : public Component {
    TB_COMPONENT(PathSpline)
public:
    // Authored points, world space. After editing them directly call MarkDirty().
    std::vector<PathPoint> points;

    static void DescribeFields(Fields<PathSpline>& f);

    // Replaces every point at once. Local points are placed by this object's transform now.
    void SetPoints(const std::vector<PathPoint>& newPoints, PathSpace space = PathSpace::World);
    void MarkDirty() { built_ = false; }
    int pointCount() const { return static_cast<int>(points.size()); }
    const PathPoint& GetPoint(int index) const { return points[static_cast<size_t>(index)]; }

    // Arc length of the whole path in world units (0 with fewer than two points).
    float length() const;
    // The fraction of the path at which control point `index` lies (clamped to the point range).
    float GetFractionOfPoint(int index) const;
    // The path at a fraction 0..1 of its length (clamped).
    PathSample Evaluate(float fraction) const;
    Vec3 EvaluatePosition(float fraction) const { return Evaluate(fraction).position; }
    // The fraction a distance in world units along the path corresponds to.
    float DistanceToFraction(double distance) const;
    // Rises each time the path is measured anew after a change of its points, so that what is
    // built from the path (the road drawn under it) knows when to rebuild.
    uint32_t revision() const;

private:
    void Rebuild() const;
    void Handles(size_t segment, Vec3& p0, Vec3& c0, Vec3& c1, Vec3& p1) const;
    // Locates a distance: segment index and curve parameter inside it.
    void Locate(double distance, size_t& segment, float& t) const;

    static constexpr int kSamplesPerSegment = 16;
    // Cumulative arc length at every sample: kSamplesPerSegment per segment, plus the end point.
    mutable std::vector<double> lengths_;
    mutable size_t builtCount_ = 0;
    mutable bool built_ = false;
    mutable uint32_t revision_ = 0;
};

} // namespace engine
