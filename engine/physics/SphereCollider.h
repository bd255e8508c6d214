// A sphere collider: `radius` around `center`, scaled by the largest axis of the transform's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    TB_COMPONENT(SphereCollider)
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    float radius = 0.5f;

    static void DescribeFields(Fields<SphereCollider>& f);

protected:
    void ComputeShape(const Mat4& localToWorld, WorldShape& out) const override;
    ShapeFields shapeFields() const override {
        return {center.x, center.y, center.z, radius, 0.0f, 0.0f, 0.0f, 0.0f};
    }
};

} // namespace engine
