// Dumps for the runner's `dump` command and tests: every described field of a component, and an
// object's world placement, active flag and components.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/data/Fields.h"
#include "engine/scene/Forward.h"

namespace engine {

// {"field": value, ...} for every described field (references as paths, assets as names, enums
// as names).
Json DumpComponent(const Component& component);
// {"position": [x, y, z] (world), "rotation": [x, y, z] (world, Euler degrees), "active": bool (in the
// scene), "components": {"TypeName": {fields}, ...}}; a second component of one type is keyed
// "TypeName (2)".
Json DumpObject(Object& object);

} // namespace engine
