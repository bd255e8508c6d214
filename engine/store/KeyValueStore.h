// The key-value store the game keeps its progress in: per key one value of one kind (signed 32-bit
// integer, 32-bit float or string). Reads take a default returned when the key is absent or holds
// another kind. Every write is durable when the call returns (desktop backend) or, inside a batch,
// when the batch is committed; a value the medium refuses is kept in memory for the session (warned
// once, retried on the next commit): nothing is lost silently and nothing throws.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class StoreKind { Int, Float, String };

struct StoreEntry {
    std::string key;
    StoreKind kind = StoreKind::Int;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual bool HasKey(const std::string& key) const = 0;

    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Every entry, sorted by key.
    virtual std::vector<StoreEntry> List() const = 0;
    // The kind of the value under key; none when the key is absent.
    virtual std::optional<StoreKind> KindOf(const std::string& key) const;

    // Holds every later write until Commit(), which saves all of them together: the frame loop
    // batches each frame's writes this way. A store that saves nothing, or saves each write cheaply,
    // may ignore both.
    virtual void BeginBatch() {}
    virtual void Commit() {}
};

// The store in use by the running game (set by the platform layer; a memory store by default).
KeyValueStore& Store();
void SetStore(KeyValueStore* store);

const char* StoreKindName(StoreKind kind); // "int", "float", "string"

} // namespace engine
