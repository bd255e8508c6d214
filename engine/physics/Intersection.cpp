/*
 * Answers overlap, distance and ray questions from world shapes alone, without touching colliders
 * or the scene. Spheres and capsules are treated as a point or segment with a radius, so their
 * tests compare a squared distance with a squared radius; two boxes use separating axes. The
 * dispatchers at the end choose the routine from the kinds, and each routine reads just the fields
 * that its kind fills in.
 */
#include "engine/physics/Intersection.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Measures in the box's own axes and sums the squared overshoot past each face. With half sizes of
// 1, a point at (3, 0.5, 2) in the box's frame overshoots by 2, 0 and 1, which gives 5; a point
// inside gives 0.
float SquaredDistancePointBox(const WorldShape& box, const Vec3& p) {
    const Vec3 d = p - box.center;
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float excess = std::fabs(glm::dot(d, box.axis[i])) - box.half[i];
        if (excess > 0.0f) sum += excess * excess;
    }
    return sum;
}

Vec3 ClosestPointOnSegment(const Vec3& a, const Vec3& b, const Vec3& p) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment shrunk to a point would divide by zero below, so either end will do.
    if (len2 <= 1e-12f) return a;
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Squared distance between segments p1-q1 and p2-q2 (closest points by clamped parameters).
float SquaredDistanceSegments(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float kEps = 1e-12f;
    float s = 0.0f, t = 0.0f;
    if (a <= kEps && e <= kEps) {
        // both points
    } else if (a <= kEps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kEps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments have no single closest pair, so s starts at 0 and t is fitted to
            // it.
            s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t is clamped to an end, the earlier s no longer belongs to it and is solved
            // again for that end, as (b * t - c) / a with t at 0 or 1.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(diff, diff);
}

// Squared distance from a segment to a box. The distance from a point moving along a segment to a
// convex solid is convex in the segment parameter, so a ternary search finds its minimum.
float SquaredDistanceSegmentBox(const Vec3& a, const Vec3& b, const WorldShape& box) {
    float lo = 0.0f, hi = 1.0f;
    const Vec3 ab = b - a;
    // Each pass keeps two thirds of the range, so 40 passes narrow it to about 1e-7 of the
    // segment, close to float precision.
    for (int i = 0; i < 40; ++i) {
        const float m1 = lo + (hi - lo) * (1.0f / 3.0f);
        const float m2 = hi - (hi - lo) * (1.0f / 3.0f);
        if (SquaredDistancePointBox(box, a + ab * m1) <= SquaredDistancePointBox(box, a + ab * m2))
            hi = m2;
        else
            lo = m1;
    }
    return SquaredDistancePointBox(box, a + ab * ((lo + hi) * 0.5f));
}

// Solves t * t + 2 * b * t + c = 0 for the nearer root, which needs d to be unit length. For a
// sphere of radius 1 at the origin and a ray from x = -3 along +x, c is 8, b is -3 and h is 1, so
// t is 2. A start exactly on the surface counts as inside.
bool RaySphere(const Vec3& center, float radius, const Vec3& o, const Vec3& d, float& t) {
    const Vec3 oc = o - center;
    const float c = glm::dot(oc, oc) - radius * radius;
    if (c <= 0.0f) return false; // starts inside
    const float b = glm::dot(oc, d);
    const float h = b * b - c;
    // Starting outside with b above 0 means heading away, so both roots would lie behind the
    // origin.
    if (b > 0.0f || h < 0.0f) return false;
    t = -b - std::sqrt(h);
    return true;
}

} // namespace

bool SpheresOverlap(const WorldShape& a, const WorldShape& b) {
    const Vec3 d = a.center - b.center;
    const float r = a.radius + b.radius;
    return glm::dot(d, d) <= r * r;
}

bool SphereBoxOverlap(const WorldShape& sphere, const WorldShape& box) {
    return SquaredDistancePointBox(box, sphere.center) <= sphere.radius * sphere.radius;
}

bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    // Separating axis test: the three face axes of each box and the nine edge cross products.
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Cosines between the axes of the two boxes, which let every later test run on plain
            // numbers in a's frame.
            r[i][j] = glm::dot(a.axis[i], b.axis[j]);
            absR[i][j] = std::fabs(r[i][j]) + 1e-6f; // keeps near-parallel edge axes from false separations
        }
    const Vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    const Vec3& ea = a.half;
    const Vec3& eb = b.half;
    for (int i = 0; i < 3; ++i) {
        // The reach of b along a's face axis. For aligned cubes with half sizes of 0.5 and centres
        // 1.2 apart on that axis, 1.2 exceeds 0.5 + 0.5 and the boxes are apart.
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        // Rebuilds the centre offset along b's axis from its parts along a's axes, which relies on
        // those being perpendicular unit vectors.
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            // The offset along the cross product of a's axis i and b's axis j. That product is not
            // normalized, but the reaches ra and rb carry the same factor, so the comparison
            // holds.
            const float tl = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::fabs(tl) > ra + rb) return false;
        }
    }
    return true;
}

bool CapsuleSphereOverlap(const WorldShape& capsule, const WorldShape& sphere) {
    // The closest core point acts as the centre of a sphere with the capsule's radius.
    const Vec3 p = ClosestPointOnSegment(capsule.segmentA, capsule.segmentB, sphere.center);
    const Vec3 d = p - sphere.center;
    const float r = capsule.radius + sphere.radius;
    return glm::dot(d, d) <= r * r;
}

bool CapsulesOverlap(const WorldShape& a, const WorldShape& b) {
    const float r = a.radius + b.radius;
    return SquaredDistanceSegments(a.segmentA, a.segmentB, b.segmentA, b.segmentB) <= r * r;
}

bool CapsuleBoxOverlap(const WorldShape& capsule, const WorldShape& box) {
    return SquaredDistanceSegmentBox(capsule.segmentA, capsule.segmentB, box) <=
           capsule.radius * capsule.radius;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    using S = ColliderShape;
    // Tests of mixed kinds take their arguments in a fixed order, so half of the pairings swap a
    // and b; overlap is symmetric and the answer stays the same.
    switch (a.kind) {
    case S::Sphere:
        switch (b.kind) {
        case S::Sphere:
            return SpheresOverlap(a, b);
        case S::Box:
            return SphereBoxOverlap(a, b);
        case S::Capsule:
            return CapsuleSphereOverlap(b, a);
        }
        break;
    case S::Box:
        switch (b.kind) {
        case S::Sphere:
            return SphereBoxOverlap(b, a);
        case S::Box:
            return BoxesOverlap(a, b);
        case S::Capsule:
            return CapsuleBoxOverlap(b, a);
        }
        break;
    case S::Capsule:
        switch (b.kind) {
        case S::Sphere:
            return CapsuleSphereOverlap(a, b);
        case S::Box:
            return CapsuleBoxOverlap(a, b);
        case S::Capsule:
            return CapsulesOverlap(a, b);
        }
        break;
    }
    return false;
}

float SquaredDistanceToShape(const WorldShape& shape, const Vec3& p) {
    float dist = 0.0f;
    switch (shape.kind) {
    case ColliderShape::Box:
        return SquaredDistancePointBox(shape, p);
    case ColliderShape::Sphere:
        dist = glm::length(p - shape.center) - shape.radius;
        break;
    case ColliderShape::Capsule:
        dist = glm::length(p - ClosestPointOnSegment(shape.segmentA, shape.segmentB, p)) - shape.radius;
        break;
    }
    // The distance is negative inside, and squaring it would make it look like a gap. Half a unit
    // from the centre of a sphere of radius 1 gives -0.5, which must return 0 and not 0.25.
    return dist > 0.0f ? dist * dist : 0.0f;
}

bool RaycastShape(const WorldShape& shape, const Vec3& o, const Vec3& d, float maxDistance, float& distance,
                  Vec3& normal) {
    float t = 0.0f;
    switch (shape.kind) {
    case ColliderShape::Sphere:
        if (!RaySphere(shape.center, shape.radius, o, d, t) || t > maxDistance) return false;
        distance = t;
        normal = glm::normalize(o + d * t - shape.center);
        return true;
    case ColliderShape::Box: {
        // Slabs in the box's own frame.
        const Vec3 rel = o - shape.center;
        float tEnter = -1e30f, tExit = 1e30f;
        int enterAxis = -1;
        float enterSign = 1.0f;
        for (int i = 0; i < 3; ++i) {
            const float lo = glm::dot(rel, shape.axis[i]);
            const float ld = glm::dot(d, shape.axis[i]);
            // A ray parallel to this pair of faces never crosses them: it misses if it runs
            // outside them, otherwise the axis sets no limit.
            if (std::fabs(ld) < 1e-12f) {
                if (std::fabs(lo) > shape.half[i]) return false;
                continue;
            }
            float t1 = (-shape.half[i] - lo) / ld, t2 = (shape.half[i] - lo) / ld;
            float sign = -1.0f; // entering through the negative face
            // Travelling against the axis meets the positive face first, so the crossings swap and
            // the normal points along the axis.
            if (t1 > t2) {
                std::swap(t1, t2);
                sign = 1.0f;
            }
            // The ray is in the box only while between all three pairs of faces, so the last entry
            // is the real one and decides the normal. On a tie the earlier axis keeps it.
            if (t1 > tEnter) {
                tEnter = t1;
                enterAxis = i;
                enterSign = sign;
            }
            tExit = std::min(tExit, t2);
            if (tEnter > tExit) return false;
        }
        if (enterAxis < 0 || tEnter < 0.0f || tEnter > maxDistance) return false; // inside or too far
        distance = tEnter;
        normal = shape.axis[enterAxis] * enterSign;
        return true;
    }
    case ColliderShape::Capsule: {
        const Vec3 pa = shape.segmentA, pb = shape.segmentB;
        const float r = shape.radius;
        if (SquaredDistanceToShape(shape, o) <= 0.0f) return false; // starts inside
        const Vec3 ba = pb - pa, oa = o - pa;
        const float baba = glm::dot(ba, ba), bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
        const float rdoa = glm::dot(d, oa), oaoa = glm::dot(oa, oa);
        const float a = baba - bard * bard;
        bool hit = false;
        // This is near zero when the ray runs along the core or the core is a point; there is no
        // side to hit then, and the caps decide.
        if (a > 1e-9f) {
            // The side of the cylinder around the segment.
            const float b = baba * rdoa - baoa * bard;
            const float c = baba * oaoa - baoa * baoa - r * r * baba;
            const float h = b * b - a * c;
            if (h >= 0.0f) {
                t = (-b - std::sqrt(h)) / a;
                // The hit's position along the core, scaled so that 0 is one end and baba the
                // other. With a core from (0, 0, 0) to (0, 2, 0), radius 0.5 and a ray from (-3,
                // 1, 0) along +x, t is 2.5 and y is 2 out of 4, halfway up.
                const float y = baoa + t * bard;
                if (t >= 0.0f && y > 0.0f && y < baba) {
                    const Vec3 p = o + d * t;
                    normal = glm::normalize(p - (pa + ba * (y / baba)));
                    hit = true;
                }
            }
        }
        // The capsule lies within the endless cylinder around its core, so no cap can be hit
        // before a side hit between the ends; the caps matter only without one.
        if (!hit) {
            // The two end caps.
            float ta = 0.0f, tb = 0.0f;
            const bool ha = RaySphere(pa, r, o, d, ta), hb = RaySphere(pb, r, o, d, tb);
            if (!ha && !hb) return false;
            const bool useA = ha && (!hb || ta <= tb);
            t = useA ? ta : tb;
            normal = glm::normalize(o + d * t - (useA ? pa : pb));
        }
        // The normal may already be written on this miss, so callers must read the outputs only
        // after a true result.
        if (t > maxDistance) return false;
        distance = t;
        return true;
    }
    }
    return false;
}

} // namespace engine
