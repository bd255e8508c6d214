/*
 * Turns control points into cubic Bezier segments and answers queries by distance travelled along
 * them. Rebuild samples the segments into a table of running lengths. Evaluate scales a fraction
 * to a distance, Locate finds the segment and curve parameter for it in the table, and Handles
 * supplies that segment's control points. The table is built lazily: queries that use it first
 * check built_ and the point count, and Locate relies on its caller having done so.
 */
#include "engine/path/PathSpline.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Codecs.h"
#include "engine/scene/Transform.h"

namespace engine {

TB_REGISTER_COMPONENT(PathSpline, 0)

void PathSpline::DescribeFields(Fields<PathSpline>& f) {
    f.Field("points", &PathSpline::points);
}

namespace {

Vec3 Bezier(const Vec3& p0, const Vec3& c0, const Vec3& c1, const Vec3& p1, float t) {
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * c0 + 3.0f * u * t * t * c1 + t * t * t * p1;
}

Vec3 BezierDerivative(const Vec3& p0, const Vec3& c0, const Vec3& c1, const Vec3& p1, float t) {
    const float u = 1.0f - t;
    return 3.0f * u * u * (c0 - p0) + 6.0f * u * t * (c1 - c0) + 3.0f * t * t * (p1 - c1);
}

bool IsZero(const Vec3& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

Color LerpColor(const Color& a, const Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

} // namespace

Quat PathSample::Rotation() const {
    // Left-handed, in agreement with Evaluate, where right is the cross product of up and forward.
    return glm::quatLookAtLH(forward, up);
}

void PathSpline::SetPoints(const std::vector<PathPoint>& newPoints, PathSpace space) {
    points = newPoints;
    // Local points are converted once, with the transform as it is now; Evaluate later uses the
    // stored values without applying the transform again.
    if (space == PathSpace::Local) {
        const Transform& t = transform();
        for (PathPoint& p : points) {
            p.position = t.TransformPoint(p.position);
            p.tangent = t.TransformVector(p.tangent);
            p.tangent2 = t.TransformVector(p.tangent2);
            p.normal = t.TransformDirection(p.normal);
        }
    }
    // Needed because new points of the same count would pass the size check and leave the old
    // lengths in use.
    built_ = false;
}

// Out handle of point i and in handle of point i + 1, as absolute positions.
void PathSpline::Handles(size_t i, Vec3& p0, Vec3& c0, Vec3& c1, Vec3& p1) const {
    // Needs i + 1 to be a valid index, so there must be at least two points.
    const PathPoint& a = points[i];
    const PathPoint& b = points[i + 1];
    p0 = a.position;
    p1 = b.position;
    auto autoHandle = [&](size_t k) {
        // Catmull-Rom handle: a sixth of the chord between the neighbours, pointing forward; an
        // end point uses a third of its one chord, so evenly spaced points in a line are travelled
        // at an even pace.
        const size_t last = points.size() - 1;
        // With points at x 0, 3 and 6, the ends get 3 / 3 = 1 and the middle gets 6 / 6 = 1, so
        // the first segment's controls lie at 1 and 2.
        if (k == 0) return (points[1].position - points[0].position) / 3.0f;
        if (k == last) return (points[last].position - points[last - 1].position) / 3.0f;
        return (points[k + 1].position - points[k - 1].position) / 6.0f;
    };
    auto outHandle = [&](size_t k) {
        const PathPoint& p = points[k];
        if (p.type == PathPointType::Broken) return p.tangent2;
        if (IsZero(p.tangent2) && IsZero(p.tangent)) return autoHandle(k);
        // With only an in tangent set, its mirror is used: (-1, 0, 0) gives (1, 0, 0). When both
        // are set, tangent2 decides and tangent is ignored.
        return IsZero(p.tangent2) ? -p.tangent : p.tangent2;
    };
    auto inHandle = [&](size_t k) {
        const PathPoint& p = points[k];
        if (p.type == PathPointType::Broken) return p.tangent;
        return -outHandle(k);
    };
    c0 = p0 + outHandle(i);
    c1 = p1 + inHandle(i + 1);
}

void PathSpline::Rebuild() const {
    // Set even when there are too few points, so a path without segments is not rebuilt on each
    // query.
    built_ = true;
    ++revision_;
    builtCount_ = points.size();
    lengths_.clear();
    if (points.size() < 2) return;
    const size_t segments = points.size() - 1;
    // One entry per sample plus the leading 0. Point i therefore sits at index i *
    // kSamplesPerSegment, which GetFractionOfPoint and Locate depend on.
    lengths_.reserve(segments * kSamplesPerSegment + 1);
    double total = 0.0;
    lengths_.push_back(0.0);
    for (size_t s = 0; s < segments; ++s) {
        Vec3 p0, c0, c1, p1;
        Handles(s, p0, c0, c1, p1);
        Vec3 prev = p0;
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const Vec3 next = Bezier(p0, c0, c1, p1, static_cast<float>(k) / kSamplesPerSegment);
            // Straight chords stand in for the curve, so a bent segment measures slightly short.
            total += glm::length(next - prev);
            lengths_.push_back(total);
            prev = next;
        }
    }
}

float PathSpline::length() const {
    if (!built_ || builtCount_ != points.size()) Rebuild();
    return lengths_.empty() ? 0.0f : static_cast<float>(lengths_.back());
}

uint32_t PathSpline::revision() const {
    // Rebuilding first means a pending change is already counted in the returned number.
    if (!built_ || builtCount_ != points.size()) Rebuild();
    return revision_;
}

float PathSpline::GetFractionOfPoint(int index) const {
    if (!built_ || builtCount_ != points.size()) Rebuild();
    // An empty table means fewer than two points. Past this check last is at least 1, so it can be
    // divided by.
    if (lengths_.empty()) return 0.0f;
    const int last = pointCount() - 1;
    index = std::clamp(index, 0, last);
    const double total = lengths_.back();
    // When the points coincide, lengths cannot tell them apart, so the index is spread evenly:
    // point 1 of 4 gives 1 / 3.
    if (total <= 0.0) return static_cast<float>(index) / static_cast<float>(last);
    return static_cast<float>(lengths_[static_cast<size_t>(index) * kSamplesPerSegment] / total);
}

float PathSpline::DistanceToFraction(double distance) const {
    const double total = length();
    if (total <= 0.0) return 0.0f;
    return static_cast<float>(std::clamp(distance / total, 0.0, 1.0));
}

void PathSpline::Locate(double distance, size_t& segment, float& t) const {
    const double total = lengths_.back();
    distance = std::clamp(distance, 0.0, total);
    // First sample at or beyond the distance.
    auto it = std::lower_bound(lengths_.begin() + 1, lengths_.end(), distance);
    if (it == lengths_.end()) it = lengths_.end() - 1;
    const size_t sample = static_cast<size_t>(it - lengths_.begin()); // >= 1
    const double before = lengths_[sample - 1];
    const double span = *it - before;
    // Coinciding samples have no span, and the earlier one is taken instead of dividing by zero.
    const double within = span > 0.0 ? (distance - before) / span : 0.0;
    const size_t index = sample - 1;
    // If kSamplesPerSegment were 10, index 23 with within 0.5 would give segment 2 and t = 3.5 /
    // 10 = 0.35.
    segment = index / kSamplesPerSegment;
    const double local = static_cast<double>(index % kSamplesPerSegment) + within;
    t = static_cast<float>(local / kSamplesPerSegment);
}

PathSample PathSpline::Evaluate(float fraction) const {
    PathSample out;
    if (points.empty()) return out;
    if (!built_ || builtCount_ != points.size()) Rebuild();
    // One point has no direction, so the sample keeps its default axes.
    if (points.size() == 1) {
        out.position = points[0].position;
        out.color = points[0].color;
        out.size = points[0].size;
        return out;
    }
    size_t segment = 0;
    float t = 0.0f;
    Locate(static_cast<double>(Clamp01(fraction)) * lengths_.back(), segment, t);
    Vec3 p0, c0, c1, p1;
    Handles(segment, p0, c0, c1, p1);
    out.position = Bezier(p0, c0, c1, p1, t);
    Vec3 d = BezierDerivative(p0, c0, c1, p1, t);
    if (glm::dot(d, d) < 1e-12f) d = p1 - p0; // zero handles at an end point: use the chord
    // If the chord is zero as well, forward keeps its default, since normalising it would divide
    // by zero.
    if (glm::dot(d, d) > 1e-12f) out.forward = glm::normalize(d);
    const PathPoint& a = points[segment];
    const PathPoint& b = points[segment + 1];
    Vec3 up = glm::mix(a.normal, b.normal, t);
    // Removes the part of the blended normal that lies along the path, leaving up perpendicular to
    // forward.
    up -= out.forward * glm::dot(up, out.forward);
    // A normal parallel to the path leaves nothing here. World up replaces it, or kForward where
    // the path is so steep that world up would be nearly parallel too.
    if (glm::dot(up, up) < 1e-12f) up = std::fabs(out.forward.y) < 0.99f ? kUp : kForward;
    // Projected again because the replacement axis has not been made perpendicular yet.
    out.up = glm::normalize(up - out.forward * glm::dot(up, out.forward));
    out.right = glm::cross(out.up, out.forward);
    out.color = LerpColor(a.color, b.color, t);
    out.size = Lerp(a.size, b.size, t);
    return out;
}

} // namespace engine
