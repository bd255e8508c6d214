// Demo: moves its object at a constant world velocity on every physics step, so that colliders on
// it sweep through the demo scene's trigger.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine::demo {

class DemoMover : public Component {
    TB_COMPONENT(DemoMover)
public:
    Vec3 velocity{0.0f, 0.0f, 1.0f}; // units per second of scaled time

    static void DescribeFields(Fields<DemoMover>& f);

    void OnPhysicsStep() override;
};

} // namespace engine::demo
