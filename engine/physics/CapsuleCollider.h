// A capsule collider: a cylinder of `radius` capped by two half spheres, `height` end to end
// (never less than two radii), along the local axis `direction` (0 = x, 1 = y, 2 = z) through
// `center`. The radius scales with the larger of the two other axes' scale, the height with its own.
#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    TB_COMPONENT(CapsuleCollider)
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    float radius = 0.5f;
    float height = 2.0f;
    int32_t direction = 1;

    static void DescribeFields(Fields<CapsuleCollider>& f);

protected:
    void ComputeShape(const Mat4& localToWorld, WorldShape& out) const override;
    ShapeFields shapeFields() const override {
        return {center.x, center.y, center.z, radius, height, static_cast<float>(direction), 0.0f, 0.0f};
    }
};

} // namespace engine
