/*
 * Turns the local centre and radius into the world sphere and its enclosing bounds.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Codecs.h"

namespace engine {

void SphereCollider::ComputeShape(const Mat4& m, WorldShape& out) const {
    out.center = Vec3(m * Vec4(center, 1.0f));
    // Uneven scale still gives a sphere: axis lengths 1, 2 and 3 with radius 0.5 give 1.5.
    const float scale = std::max(
        {glm::length(AxisColumn(m, 0)), glm::length(AxisColumn(m, 1)), glm::length(AxisColumn(m, 2))});
    // Without fabs a negative radius would put the bounds' minimum above their maximum.
    out.radius = std::fabs(radius) * scale;
    out.bounds = Bounds{out.center - Vec3(out.radius), out.center + Vec3(out.radius)};
}

TB_REGISTER_COMPONENT(SphereCollider, 0)

void SphereCollider::DescribeFields(Fields<SphereCollider>& f) {
    DescribeColliderFields(f);
    f.Field("radius", &SphereCollider::radius);
}

} // namespace engine
