// A physics body marker. Colliders on its object and below belong to it (like one compound body):
// overlaps between colliders of the same body are not reported, an overlap is reported only when at
// least one of the two colliders belongs to a body, and the body's object receives the trigger and
// contact callbacks of its colliders as well. Bodies are not simulated: nothing falls or is pushed
// apart; the game moves its objects itself. `isKinematic`, `useGravity` and `mass` are kept as
// authored for the game to read.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Rigidbody : public Component {
    TB_COMPONENT(Rigidbody)
public:
    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f;

    static void DescribeFields(Fields<Rigidbody>& f);

    void OnActivate() override;
    void OnDeactivate() override;
};

} // namespace engine
