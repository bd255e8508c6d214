// A key-value store held only in memory: what tests use, the fallback when nothing else is set, and
// the read cache of the persistent store.
#pragma once

#include "engine/store/KeyValueStore.h"

#include <map>

namespace engine {

class MemoryStore : public KeyValueStore {
public:
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    bool HasKey(const std::string& key) const override;

    void SetInt(const std::string& key, int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    std::vector<StoreEntry> List() const override;
    std::optional<StoreKind> KindOf(const std::string& key) const override;

    // The entry under key, or null.
    const StoreEntry* Find(const std::string& key) const;
    // Stores the entry under its own key, replacing what was there.
    void Put(StoreEntry entry);

private:
    std::map<std::string, StoreEntry> entries_;
};

} // namespace engine
