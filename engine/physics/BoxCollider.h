// A box collider: `size` along the object's local axes around `center`, scaled and rotated with the
// transform. The world box is oriented (tested with separating axes), not just its bounds.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    TB_COMPONENT(BoxCollider)
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vec3 size{1.0f};

    static void DescribeFields(Fields<BoxCollider>& f);

protected:
    void ComputeShape(const Mat4& localToWorld, WorldShape& out) const override;
    ShapeFields shapeFields() const override {
        return {center.x, center.y, center.z, size.x, size.y, size.z, 0.0f, 0.0f};
    }
};

} // namespace engine
