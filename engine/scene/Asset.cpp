/*
 * Collects the asset types registered during static initialisation and finds them by name.
 */
#include "engine/scene/Asset.h"

namespace engine {
namespace {
// A function-local static exists by the first Register call, whichever source file's registrar
// runs first.
std::vector<AssetType*>& Types() {
    static std::vector<AssetType*> types;
    return types;
}
} // namespace

void AssetRegistry::Register(AssetType* type) {
    Types().push_back(type);
}

const AssetType* AssetRegistry::Find(const std::string& name) {
    for (AssetType* t : Types())
        if (t->name == name) return t;
    return nullptr;
}

const std::vector<AssetType*>& AssetRegistry::All() {
    return Types();
}

} // namespace engine
