/*
 * Reduces a capsule to a world-space core segment and a radius, then grows the segment's box by
 * the radius for the bounds.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Codecs.h"

namespace engine {

void CapsuleCollider::ComputeShape(const Mat4& m, WorldShape& out) const {
    // Any integer can be stored in the field, so it is clamped before it picks a matrix column.
    const int axis = std::clamp(direction, 0, 2);
    out.center = Vec3(m * Vec4(center, 1.0f));
    const Vec3 column = AxisColumn(m, axis);
    const float length = glm::length(column);
    const float side =
        std::max(glm::length(AxisColumn(m, (axis + 1) % 3)), glm::length(AxisColumn(m, (axis + 2) % 3)));
    out.radius = std::fabs(radius) * side;
    // At unit scale, height 2 and radius 0.5 leave a core reaching 0.5 each way from the centre.
    // Height 0.6 is raised to the radius, which shrinks the core to a point and makes the shape a
    // sphere.
    const float halfHeight = std::max(std::fabs(height) * length * 0.5f, out.radius);
    const Vec3 unit = length > 1e-12f ? column / length : kUp;
    const Vec3 core = unit * (halfHeight - out.radius);
    out.segmentA = out.center - core;
    out.segmentB = out.center + core;
    const Vec3 r(out.radius);
    out.bounds = Bounds{glm::min(out.segmentA, out.segmentB) - r, glm::max(out.segmentA, out.segmentB) + r};
}

TB_REGISTER_COMPONENT(CapsuleCollider, 0)

void CapsuleCollider::DescribeFields(Fields<CapsuleCollider>& f) {
    DescribeColliderFields(f);
    f.Field("radius", &CapsuleCollider::radius);
    f.Field("height", &CapsuleCollider::height);
    f.Field("direction", &CapsuleCollider::direction);
}

} // namespace engine
