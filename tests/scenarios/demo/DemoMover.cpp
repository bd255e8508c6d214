/*
 * Moves its object by velocity times delta time on every physics step, so velocity is in units per
 * second.
 */
#include "tests/scenarios/demo/DemoMover.h"

#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"

namespace engine::demo {

void DemoMover::OnPhysicsStep() {
    transform().Translate(velocity * Time::deltaTime());
}

TB_REGISTER_COMPONENT(DemoMover, 0)

void DemoMover::DescribeFields(Fields<DemoMover>& f) {
    f.Field("velocity", &DemoMover::velocity);
}

} // namespace engine::demo
