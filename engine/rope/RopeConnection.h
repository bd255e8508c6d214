// Ties the far end of the rope on the same object to a transform that can be changed at run time
// (a blade's rope is tied to the hand that holds it). Without a target the far end hangs free.
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class RopeConnection : public Component {
    TB_COMPONENT(RopeConnection)
public:
    Transform* target = nullptr;

    static void DescribeFields(Fields<RopeConnection>& f);

    void SetTarget(Transform* newTarget) { target = newTarget; }
};

} // namespace engine
