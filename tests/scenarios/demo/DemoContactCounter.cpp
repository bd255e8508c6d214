/*
 * Trigger and contact entries both end in Count, which raises one shared total before logging it,
 * so the first line says 1; a stored contacts value makes the numbering continue from there.
 */
#include "tests/scenarios/demo/DemoContactCounter.h"

#include "engine/core/Log.h"
#include "engine/data/Codecs.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"

namespace engine::demo {

void DemoContactCounter::Count(Collider& other) {
    ++contacts;
    Log::Write(label + " contact " + std::to_string(contacts) + " with " + other.object().name());
}

TB_REGISTER_COMPONENT(DemoContactCounter, 0)

void DemoContactCounter::DescribeFields(Fields<DemoContactCounter>& f) {
    f.Field("label", &DemoContactCounter::label);
    f.Field("contacts", &DemoContactCounter::contacts);
}

} // namespace engine::demo
