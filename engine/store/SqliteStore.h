// The desktop key-value store: one SQLite file "store.db" in the data directory, read through an
// in-memory copy. Each write is committed (WAL journal, full sync) before the call returns. When the
// file cannot be written the value stays in memory for the session, one warning is logged, and the
// next write tries again to save everything still unsaved. A file that is not a store is moved aside
// to "store.db.corrupt-YYYYMMDD-HHMMSS" and the game starts over with defaults.
#pragma once

#include "engine/store/MemoryStore.h"

#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore : public KeyValueStore {
public:
    explicit SqliteStore(std::string dataDirectory);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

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

    // True when every change of the session is on disk.
    bool IsSaved() const { return dirty_.empty() && !clearPending_; }
    // True while the database file is open.
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& FilePath() const { return path_; }

private:
    enum class OpenResult { Ok, Failed, Corrupt };

    bool Open();
    OpenResult TryOpen(std::string& reason);
    bool MoveAside(std::string& aside, std::string& reason);
    void Close();
    void Changed(const std::string& key);
    void Persist();
    bool WritePending(std::string& reason);
    void WarnNotSaving(const std::string& reason);

    std::string directory_;
    std::string path_;
    MemoryStore cache_;
    std::set<std::string> dirty_;
    bool clearPending_ = false;
    bool warned_ = false;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

} // namespace engine
