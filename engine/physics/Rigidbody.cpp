/*
 * Tells the scene's physics world that a body came or went; both hooks only queue the object, and
 * the colliders below it look up their body at the next step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/data/Codecs.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace engine {

void Rigidbody::OnActivate() {
    scene().System<PhysicsWorld>().MarkBodyChanged(object());
}
void Rigidbody::OnDeactivate() {
    scene().System<PhysicsWorld>().MarkBodyChanged(object());
}

TB_REGISTER_COMPONENT(Rigidbody, 0)

void Rigidbody::DescribeFields(Fields<Rigidbody>& f) {
    f.Field("isKinematic", &Rigidbody::isKinematic);
    f.Field("useGravity", &Rigidbody::useGravity);
    f.Field("mass", &Rigidbody::mass);
}

} // namespace engine
