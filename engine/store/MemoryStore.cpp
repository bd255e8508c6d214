/*
 * Keeps entries in a map ordered by key, each carrying its kind and value. The getters go through
 * Find and the setters through Put, so a key holds one entry and a write of another kind replaces
 * the old one.
 */
#include "engine/store/MemoryStore.h"

namespace engine {

// The pointer leads into the map: it shows later writes to the same key and dangles once that key
// is deleted.
const StoreEntry* MemoryStore::Find(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

void MemoryStore::Put(StoreEntry entry) {
    // The key is copied out first because the entry, with its own key inside, is moved into the
    // map in the same call.
    std::string key = entry.key;
    entries_.insert_or_assign(std::move(key), std::move(entry));
}

int32_t MemoryStore::GetInt(const std::string& key, int32_t defaultValue) const {
    const StoreEntry* entry = Find(key);
    // Kinds are not converted: an entry stored as a float makes GetInt return the default.
    return entry && entry->kind == StoreKind::Int ? entry->intValue : defaultValue;
}

float MemoryStore::GetFloat(const std::string& key, float defaultValue) const {
    const StoreEntry* entry = Find(key);
    return entry && entry->kind == StoreKind::Float ? entry->floatValue : defaultValue;
}

std::string MemoryStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const StoreEntry* entry = Find(key);
    return entry && entry->kind == StoreKind::String ? entry->stringValue : defaultValue;
}

std::optional<StoreKind> MemoryStore::KindOf(const std::string& key) const {
    const StoreEntry* entry = Find(key);
    return entry ? std::optional<StoreKind>(entry->kind) : std::nullopt;
}

bool MemoryStore::HasKey(const std::string& key) const {
    return Find(key) != nullptr;
}

void MemoryStore::SetInt(const std::string& key, int32_t value) {
    StoreEntry entry;
    entry.key = key;
    entry.kind = StoreKind::Int;
    entry.intValue = value;
    Put(std::move(entry));
}

void MemoryStore::SetFloat(const std::string& key, float value) {
    StoreEntry entry;
    entry.key = key;
    entry.kind = StoreKind::Float;
    entry.floatValue = value;
    Put(std::move(entry));
}

void MemoryStore::SetString(const std::string& key, const std::string& value) {
    StoreEntry entry;
    entry.key = key;
    entry.kind = StoreKind::String;
    entry.stringValue = value;
    Put(std::move(entry));
}

void MemoryStore::DeleteKey(const std::string& key) {
    entries_.erase(key);
}

void MemoryStore::DeleteAll() {
    entries_.clear();
}

std::vector<StoreEntry> MemoryStore::List() const {
    std::vector<StoreEntry> list;
    list.reserve(entries_.size());
    // The map iterates in key order, which gives the sorted list the interface promises.
    for (const auto& [key, entry] : entries_)
        list.push_back(entry);
    return list;
}

} // namespace engine
