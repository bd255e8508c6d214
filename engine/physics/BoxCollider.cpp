/*
 * Builds a box's oriented world shape by splitting each matrix column into a unit axis and a
 * scaled half length.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/data/Codecs.h"

namespace engine {

void BoxCollider::ComputeShape(const Mat4& m, WorldShape& out) const {
    out.center = Vec3(m * Vec4(center, 1.0f));
    Vec3 extent{0.0f};
    for (int i = 0; i < 3; ++i) {
        const Vec3 column = AxisColumn(m, i);
        const float length = glm::length(column);
        out.half[i] = length * std::fabs(size[i]) * 0.5f;
        // A column of almost no length cannot be normalized, so a world axis stands in.
        out.axis[i] = length > 1e-12f ? column / length : (i == 0 ? kRight : (i == 1 ? kUp : kForward));
        // A unit axis (0.6, 0.8, 0) with half length 5 adds (3, 4, 0) to the extent.
        extent += glm::abs(out.axis[i]) * out.half[i];
    }
    out.bounds = Bounds{out.center - extent, out.center + extent};
}

TB_REGISTER_COMPONENT(BoxCollider, 0)

void BoxCollider::DescribeFields(Fields<BoxCollider>& f) {
    DescribeColliderFields(f);
    f.Field("size", &BoxCollider::size);
}

} // namespace engine
