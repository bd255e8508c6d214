/*
 * Keeps the list of registered component types and searches it by name, the first match winning.
 */
#include "engine/scene/ComponentType.h"

namespace engine {
namespace {
// A function-local static, so it exists before the first registrar uses it during static
// initialization.
std::vector<ComponentType*>& Types() {
    static std::vector<ComponentType*> types;
    return types;
}
} // namespace

void ComponentRegistry::Register(ComponentType* type) {
    Types().push_back(type);
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    for (ComponentType* t : Types())
        if (t->name == name) return t;
    return nullptr;
}

const std::vector<ComponentType*>& ComponentRegistry::All() {
    return Types();
}

} // namespace engine
