/*
 * Ties a collider's lifetime to the physics world and caches its world shape. Activation registers
 * it, deactivation unregisters it, destruction flushes the exits still owed, and the destructor
 * has the world drop what is left. Asking for bounds computes a fresh shape and leaves the cache
 * alone.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

Collider::~Collider() {
    if (world_) world_->Forget(*this);
}

Bounds Collider::bounds() const {
    WorldShape shape;
    ComputeWorldShape(shape);
    return shape.bounds;
}

void Collider::ComputeWorldShape(WorldShape& out) const {
    out.kind = shape_;
    ComputeShape(transform().localToWorld(), out);
}

void Collider::UpdateWorldShape() {
    const uint32_t version = transform().worldVersion();
    const ShapeFields fields = shapeFields();
    // The version catches a moved transform, and the fields catch an edited centre or size that
    // leaves the transform as it was.
    if (shapeKnown_ && version == shapeMatrixVersion_ && fields == shapeFields_) return;
    shapeMatrixVersion_ = version;
    shapeFields_ = fields;
    shapeKnown_ = true;
    ComputeWorldShape(worldShape_);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->object().components())
            if (&c->type() == &Rigidbody::StaticType() && c->isActiveAndEnabled())
                return static_cast<Rigidbody*>(c.get());
    return nullptr;
}

void Collider::OnActivate() {
    scene().System<PhysicsWorld>().Register(*this);
}

void Collider::OnDeactivate() {
    if (world_) world_->Unregister(*this);
}

void Collider::OnDestroy() {
    // Tests world_ and not registered(), because the pointer outlives registration while exits are
    // pending.
    if (world_) world_->FlushExitsOf(*this);
}

} // namespace engine
