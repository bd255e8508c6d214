#include "engine/store/web/LocalStorageStore.h"

#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"

// The JavaScript side. Every string crosses as a pointer to UTF-8 bytes and is read with
// UTF8ToString, so no key or value ever becomes part of JavaScript source. Each call catches the
// browser's exceptions (no storage, quota exceeded, storage disabled) and reports failure instead.

// JavaScript bodies below: kept as written.
// clang-format off
// 1 when the item was written. When the storage is full the page may make room (Module.tbFreeStorage
// drops the oldest of its recordings, which never stand in the way of the game's own items).
EM_JS(int, tb_local_storage_set, (const char* key, const char* value), {
    var k = UTF8ToString(key), v = UTF8ToString(value);
    for (;;) {
        try {
            window.localStorage.setItem(k, v);
            return 1;
        } catch (e) {
            if (!Module.tbFreeStorage || !Module.tbFreeStorage()) return 0;
        }
    }
});

// 1 when the item is gone (or was never there).
EM_JS(int, tb_local_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
        return 1;
    } catch (e) {
        return 0;
    }
});

// Remembers the names of every item starting with prefix; returns how many, -1 without storage.
EM_JS(int, tb_local_storage_collect, (const char* prefix), {
    Module.tbStoreNames = [];
    try {
        var p = UTF8ToString(prefix);
        var storage = window.localStorage;
        // Names are gathered before anyone acts on them, because removing an item while walking
        // storage by index could shift the remaining ones and skip some.
        for (var i = 0; i < storage.length; ++i) {
            var name = storage.key(i);
            if (name !== null && name.startsWith(p)) Module.tbStoreNames.push(name);
        }
        return Module.tbStoreNames.length;
    } catch (e) {
        return -1;
    }
});

// Writes the index-th remembered name into out (capacity bytes, NUL-terminated) when it fits;
// returns its length in bytes.
EM_JS(int, tb_local_storage_collected_name, (int index, char* out, int capacity), {
    var name = Module.tbStoreNames[index] || "";
    var length = lengthBytesUTF8(name);
    if (length < capacity) stringToUTF8(name, out, capacity);
    return length;
});

// Writes the item's value into out when it fits; returns its length in bytes, -1 when absent, -2
// when the browser refused to read it.
EM_JS(int, tb_local_storage_get, (const char* key, char* out, int capacity), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null) return -1;
        var length = lengthBytesUTF8(value);
        if (length < capacity) stringToUTF8(value, out, capacity);
        return length;
    } catch (e) {
        return -2;
    }
});

// Tells the page that progress is not being saved (it shows its notice once).
EM_JS(void, tb_store_not_saving, (), {
    try {
        if (typeof window.tbStoreNotSaving === "function") window.tbStoreNotSaving();
    } catch (e) {
    }
});
// clang-format on

namespace engine::web {
namespace {

// Part of every stored name: with a different prefix, Load would no longer find the items saved
// under this one.
constexpr const char* kPrefix = "tetherblade.";

std::string ItemName(const std::string& key) {
    return kPrefix + key;
}

// Calls read(buffer, capacity) until the text fits; false when read reports absence or a refusal
// (< 0, kept in status).
template <class Read> bool ReadText(std::string& text, Read read, int* status = nullptr) {
    text.resize(64);
    for (;;) {
        const int length = read(text.data(), static_cast<int>(text.size()));
        if (status) *status = length < 0 ? length : 0;
        if (length < 0) return false;
        if (static_cast<size_t>(length) < text.size()) {
            text.resize(static_cast<size_t>(length));
            return true;
        }
        text.resize(static_cast<size_t>(length) + 1);
    }
}

} // namespace

std::string LocalStorageStore::Encode(const StoreEntry& entry) {
    switch (entry.kind) {
    case StoreKind::Int:
        return "i:" + std::to_string(entry.intValue);
    case StoreKind::Float: {
        char text[32];
        // Nine significant digits are enough for a float to read back as the same value: 0.1f
        // becomes "f:0.100000001", while 0.5f stays "f:0.5".
        std::snprintf(text, sizeof text, "f:%.9g", static_cast<double>(entry.floatValue));
        return text;
    }
    case StoreKind::String:
        return "s:" + entry.stringValue;
    }
    return "s:";
}

bool LocalStorageStore::Decode(const std::string& key, const std::string& text, StoreEntry& entry) {
    if (text.size() < 2 || text[1] != ':') return false;
    const std::string body = text.substr(2);
    entry = StoreEntry{};
    entry.key = key;
    switch (text[0]) {
    case 'i': {
        // strtoll would turn an empty body into 0 with end on the NUL, so it has to be refused
        // here. An empty body after "s:" is a valid empty string.
        if (body.empty()) return false;
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll(body.c_str(), &end, 10);
        // The number is parsed wider than it is stored, so "i:2147483648" is caught by the range
        // test rather than wrapped; "i:42x" fails because parsing stops at the x.
        if (errno != 0 || *end != '\0' || v < std::numeric_limits<int32_t>::min() ||
            v > std::numeric_limits<int32_t>::max())
            return false;
        entry.kind = StoreKind::Int;
        entry.intValue = static_cast<int32_t>(v);
        return true;
    }
    case 'f': {
        if (body.empty()) return false;
        char* end = nullptr;
        const float v = std::strtof(body.c_str(), &end);
        if (*end != '\0') return false;
        entry.kind = StoreKind::Float;
        entry.floatValue = v;
        return true;
    }
    case 's':
        entry.kind = StoreKind::String;
        entry.stringValue = body;
        return true;
    default:
        return false;
    }
}

LocalStorageStore::LocalStorageStore() {
    Load();
}

void LocalStorageStore::WarnNotSaving(const std::string& message) {
    if (warned_) return;
    warned_ = true;
    Log::Warn(message);
    tb_store_not_saving();
}

bool LocalStorageStore::KeepListed() {
    const int count = tb_local_storage_collect(kPrefix);
    if (count < 0) return false;
    const size_t prefixLength = std::char_traits<char>::length(kPrefix);
    std::string name;
    for (int i = 0; i < count; ++i) {
        ReadText(name,
                 [i](char* out, int capacity) { return tb_local_storage_collected_name(i, out, capacity); });
        kept_.insert(name.substr(prefixLength));
    }
    listed_ = true;
    return true;
}

void LocalStorageStore::Load() {
    const int count = tb_local_storage_collect(kPrefix);
    if (count < 0) {
        // Nothing is known of what the browser holds, so nothing may be written until it is.
        WarnNotSaving(
            "store: the browser offers no localStorage; values are kept in memory for this session");
        return;
    }
    listed_ = true;
    const size_t prefixLength = std::char_traits<char>::length(kPrefix);
    std::string name, value;
    int unread = 0;
    for (int i = 0; i < count; ++i) {
        ReadText(name,
                 [i](char* out, int capacity) { return tb_local_storage_collected_name(i, out, capacity); });
        int status = 0;
        if (!ReadText(
                value,
                [&name](char* out, int capacity) {
                    return tb_local_storage_get(name.c_str(), out, capacity);
                },
                &status)) {
            if (status == -2) {
                // Read as its default this session, and never written over with what it becomes.
                kept_.insert(name.substr(prefixLength));
                ++unread;
            }
            continue;
        }
        StoreEntry entry;
        const std::string key = name.substr(prefixLength);
        if (!Decode(key, value, entry)) {
            Log::Warn("store: skipped the unreadable localStorage item \"" + name + "\"");
            continue;
        }
        cache_.Put(std::move(entry));
    }
    if (unread > 0)
        WarnNotSaving(
            "store: the browser refused to read " + std::to_string(unread) +
            " localStorage item(s); they are kept as stored, and this session's values for them stay "
            "in memory");
}

int32_t LocalStorageStore::GetInt(const std::string& key, int32_t defaultValue) const {
    return cache_.GetInt(key, defaultValue);
}

float LocalStorageStore::GetFloat(const std::string& key, float defaultValue) const {
    return cache_.GetFloat(key, defaultValue);
}

std::string LocalStorageStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return cache_.GetString(key, defaultValue);
}

bool LocalStorageStore::HasKey(const std::string& key) const {
    return cache_.HasKey(key);
}

void LocalStorageStore::SetInt(const std::string& key, int32_t value) {
    cache_.SetInt(key, value);
    Changed(key);
}

void LocalStorageStore::SetFloat(const std::string& key, float value) {
    cache_.SetFloat(key, value);
    Changed(key);
}

void LocalStorageStore::SetString(const std::string& key, const std::string& value) {
    cache_.SetString(key, value);
    Changed(key);
}

void LocalStorageStore::DeleteKey(const std::string& key) {
    cache_.DeleteKey(key);
    // The key is marked although the cache no longer holds it; WritePending takes a dirty key
    // without an entry as a removal.
    Changed(key);
}

void LocalStorageStore::DeleteAll() {
    cache_.DeleteAll();
    // Earlier unsaved changes are void, since the pending clear covers their keys. Keys set after
    // this call enter dirty_ again and are written after the clear.
    dirty_.clear();
    clearPending_ = true;
    if (!batching_) Persist();
}

void LocalStorageStore::Commit() {
    // Persist doesn't look at batching_, so a Commit without an open batch also retries whatever
    // is unsaved.
    batching_ = false;
    Persist();
}

std::optional<StoreKind> LocalStorageStore::KindOf(const std::string& key) const {
    return cache_.KindOf(key);
}

std::vector<StoreEntry> LocalStorageStore::List() const {
    return cache_.List();
}

void LocalStorageStore::Changed(const std::string& key) {
    if (kept_.contains(key)) return; // the stored item stays; the session's value lives in memory
    dirty_.insert(key);
    if (!batching_) Persist();
}

void LocalStorageStore::Persist() {
    if (IsSaved() || WritePending()) return;
    WarnNotSaving("store: cannot save to localStorage; values are kept in memory for this session and saving "
                  "is retried at the end of every frame");
}

bool LocalStorageStore::WritePending() {
    // Until the browser lists its items, any of them may hold progress this session never read.
    if (!listed_ && !KeepListed()) return false;
    if (clearPending_) {
        const int count = tb_local_storage_collect(kPrefix);
        if (count < 0) return false;
        std::string name;
        for (int i = 0; i < count; ++i) {
            ReadText(name, [i](char* out, int capacity) {
                return tb_local_storage_collected_name(i, out, capacity);
            });
            const std::string key = name.substr(std::char_traits<char>::length(kPrefix));
            if (!cache_.HasKey(key) && !kept_.contains(key) && !tb_local_storage_remove(name.c_str()))
                return false;
        }
        clearPending_ = false;
    }
    for (auto it = dirty_.begin(); it != dirty_.end();) {
        if (kept_.contains(*it)) {
            it = dirty_.erase(it);
            continue;
        }
        const std::string name = ItemName(*it);
        const StoreEntry* entry = cache_.Find(*it);
        const bool ok = entry ? tb_local_storage_set(name.c_str(), Encode(*entry).c_str()) != 0
                              : tb_local_storage_remove(name.c_str()) != 0;
        if (!ok) return false;
        it = dirty_.erase(it);
    }
    return true;
}

} // namespace engine::web
