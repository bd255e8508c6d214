/*
 * Holds the process-wide pointer to the store in use and the parts of the interface that need no
 * backend.
 */
#include "engine/store/KeyValueStore.h"

#include "engine/store/MemoryStore.h"

namespace engine {
namespace {

KeyValueStore* current = nullptr;

KeyValueStore& Fallback() {
    static MemoryStore fallback;
    return fallback;
}

} // namespace

KeyValueStore& Store() {
    return current ? *current : Fallback();
}

// Only the pointer is kept, so the store must outlive its use here; null goes back to the
// fallback.
void SetStore(KeyValueStore* store) {
    current = store;
}

std::optional<StoreKind> KeyValueStore::KindOf(const std::string& key) const {
    for (const StoreEntry& entry : List())
        if (entry.key == key) return entry.kind;
    return std::nullopt;
}

const char* StoreKindName(StoreKind kind) {
    switch (kind) {
    case StoreKind::Int:
        return "int";
    case StoreKind::Float:
        return "float";
    case StoreKind::String:
        return "string";
    }
    return "int";
}

} // namespace engine
