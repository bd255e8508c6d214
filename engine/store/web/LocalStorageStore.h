// The web key-value store: the browser's localStorage, one item per key under the "tetherblade."
// prefix, read through an in-memory copy loaded at start-up. An item's value is its kind and its
// text: "i:42", "f:0.5", "s:any text". A write goes to localStorage before the call returns, or at
// Commit when it was made inside a batch (the frame loop batches each frame's writes); when the
// browser refuses it (storage full, private mode, no storage at all) the value stays in memory for
// the session, one warning is logged for the whole session, the page is told (it shows a notice),
// and every later commit tries again to save everything still unsaved. Items under the prefix that
// do not parse are skipped with a warning. An item the browser refuses to read is never written over
// this session (its value here is the default and what the session makes of it); when the browser
// cannot even list its items, nothing is written until it can, and every item it then lists is kept
// as stored.
#pragma once

#include "engine/store/MemoryStore.h"

#include <set>
#include <string>

namespace engine::web {

class LocalStorageStore : public KeyValueStore {
public:
    LocalStorageStore();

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

    void BeginBatch() override { batching_ = true; }
    void Commit() override;

    // True when every change of the session is in localStorage.
    bool IsSaved() const { return dirty_.empty() && !clearPending_; }

    // The item text of an entry and back: the format a player's browser keeps between versions.
    static std::string Encode(const StoreEntry& entry);
    static bool Decode(const std::string& key, const std::string& text, StoreEntry& entry);

private:
    void Load();
    bool KeepListed();
    void WarnNotSaving(const std::string& message);
    void Changed(const std::string& key);
    void Persist();
    bool WritePending();

    MemoryStore cache_;
    std::set<std::string> dirty_;
    bool clearPending_ = false;
    bool batching_ = false;
    bool warned_ = false;
    bool listed_ = false;        // the names of the stored items are known
    std::set<std::string> kept_; // stored keys this session could not read: never written over
};

} // namespace engine::web
