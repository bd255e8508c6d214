// Base of the collider components (box, sphere, capsule): the trigger flag, the local centre, the
// world-space shape and bounds, and registration with the scene's PhysicsWorld while the component
// is active and enabled. Switching a collider off (SetEnabled(false)) or deactivating its object
// takes it out of the world: it overlaps nothing and its current overlaps end with exit callbacks.
// A collider belongs to the nearest Rigidbody on its object or a parent (see Rigidbody.h); that body
// is looked up when the collider joins the world and whenever a Rigidbody is activated or
// deactivated, so re-parenting an active collider under another body counts from its next activation.
#pragma once

#include <array>
#include <cstdint>

#include "engine/physics/WorldShape.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center{0.0f}; // in the object's local space

    ColliderShape shape() const { return shape_; }
    // World-space axis-aligned bounds from the transform as it is now.
    Bounds bounds() const;
    // The world shape as of the last physics step or query.
    const WorldShape& worldShape() const { return worldShape_; }
    // Brings the world shape up to date with the transform and the shape's fields; a collider
    // whose matrix and fields are as they were keeps the shape it has.
    void UpdateWorldShape();
    void ComputeWorldShape(WorldShape& out) const;
    // The nearest active Rigidbody on this object or a parent, nullptr when there is none.
    Rigidbody* attachedRigidbody() const;
    bool registered() const { return physicsId_ != 0; }

    void OnActivate() final;
    void OnDeactivate() final;
    void OnDestroy() final;

protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}
    // The shape in world space from the object's local-to-world matrix (scale included).
    virtual void ComputeShape(const Mat4& localToWorld, WorldShape& out) const = 0;
    // What the shape is made of besides the matrix: the centre and the kind's own sizes.
    using ShapeFields = std::array<float, 8>;
    virtual ShapeFields shapeFields() const = 0;
    template <class T> static void DescribeColliderFields(Fields<T>& f) {
        f.template Field<bool>("isTrigger", &T::isTrigger);
        f.template Field<Vec3>("center", &T::center);
    }

private:
    friend class PhysicsWorld;
    ColliderShape shape_;
    PhysicsWorld* world_ = nullptr; // set while registered or while exits of it are pending
    uint32_t physicsId_ = 0;        // registration id; 0 while not registered
    uint32_t proxyIndex_ = 0;       // slot in the world's broad-phase list
    uint32_t pendingExits_ = 0;     // overlaps ended by deactivation, not yet called back
    const void* bodyKey_ = nullptr; // the attached Rigidbody, as an identity only
    WorldShape worldShape_;
    // What worldShape_ was computed from.
    ShapeFields shapeFields_{};
    uint32_t shapeMatrixVersion_ = 0;
    bool shapeKnown_ = false;
};

// Column i of the local-to-world matrix, that is the world vector of local axis i with its scale.
inline Vec3 AxisColumn(const Mat4& m, int i) {
    return Vec3(m[i]);
}

} // namespace engine
