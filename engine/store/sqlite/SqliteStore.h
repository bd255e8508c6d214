// The desktop key-value store: one SQLite file "store.db" in the data directory, read through an
// in-memory copy. Outside a batch each write is committed before the call returns; inside a batch (the frame
// loop keeps one open for each frame) writes wait for Commit(), which saves all of them in one transaction. A
// commit is in the write-ahead log when it returns, so it survives the process being killed; a thread of the
// store's own then syncs the log to the disk, so the frame never waits on the disk. When the file cannot be
// written the values stay in memory for the session, one warning is logged, and the next commit tries again
// to save everything still unsaved. A file that is not a store is moved aside to
// "store.db.corrupt-YYYYMMDD-HHMMSS" and the game starts over with defaults; rows this store could not have
// written are dropped from the file, a copy of the damaged file is kept under that name, and every good key
// stays. A store that can be read but not written (a read-only file or directory) is opened read-only: its
// values show, and new values live in memory for the session, with one warning; when writing failed for
// want of space or by an I/O error, later commits try again to open it for writing.
// A file that holds values but cannot be read at all is never written over: this session's values stay in
// memory, and once the file can be read, the keys it holds are left as stored while the others are saved.
// A store removed while the game runs (the file, its journal files or the whole directory) is noticed at
// the next commit, or within a few frames, and at the end: the session's values go to a new store.
#pragma once

#include "engine/store/MemoryStore.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/store/sqlite/WalSyncer.h"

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
    std::optional<StoreKind> KindOf(const std::string& key) const override;

    void BeginBatch() override;
    void Commit() override;

    // True when every change of the session is on disk.
    bool IsSaved() const { return dirty_.empty() && !clearPending_; }
    // True while the database file is open (read-only or not).
    bool IsOpen() const { return db_ != nullptr; }
    // True when the file could only be opened for reading.
    bool IsReadOnly() const { return readOnly_; }
    const std::string& FilePath() const { return path_; }
    // Waits until every commit so far is synced to the disk.
    void WaitUntilSynced();
    // Syncs of the log made off the frame thread so far (none where SQLite syncs each commit itself).
    int backgroundSyncs() const;

    // Which file a path names, so that a file removed or replaced under the open store is seen.
    struct FileId {
        bool known = false;
        unsigned long long device = 0;
        unsigned long long inode = 0;
    };

private:
    enum class OpenResult { Ok, Failed, Corrupt };
    struct Outcome {
        OpenResult result = OpenResult::Ok;
        int rc = 0; // SQLite's code when SQLite refused
        std::string reason;
    };

    bool Open(bool mayFallBackToReading = true);
    Outcome TryOpen(bool mayFallBackToReading);
    Outcome CheckPaths() const;
    Outcome OpenWritable();
    Outcome OpenReadOnly();
    Outcome Connect(const std::string& name, int flags);
    Outcome CheckIntegrity();
    Outcome UseDurableJournal();
    Outcome CheckOrCreateSchema(bool mayCreate);
    Outcome PrepareStatements();
    Outcome LoadRows(std::vector<long long>& badRows);
    Outcome DropRows(const std::vector<long long>& badRows);
    Outcome Failure(int rc, std::string reason) const;
    std::string AsideName() const;
    bool MoveAside(std::string& aside, std::string& reason);
    void Close();
    void Changed(const std::string& key);
    void Persist();
    bool WritePending(std::string& reason);
    void WarnNotSaving(const std::string& reason);
    void RememberFiles();
    bool FilesInPlace() const;
    void SaveToNewStore();
    bool FileHoldsValues() const;

    std::string directory_;
    std::string path_;
    MemoryStore cache_;
    std::set<std::string> dirty_;
    bool clearPending_ = false;
    bool batching_ = false;
    bool readOnly_ = false;
    bool retryWritable_ = false; // read-only only because writing failed (space, I/O): tried again
    bool read_ = false;          // the file was read once this session
    bool unread_ = false;        // the file holds values this session could not read yet
    std::set<std::string> kept_; // keys the file held that this session never read: not written over
    bool warned_ = false;
    int checkCountdown_ = 0; // commits without changes until the files are looked at again
    FileId dbId_, walId_, shmId_;

    std::unique_ptr<WalSyncer> syncer_; // while the store is open in WAL mode
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

} // namespace engine
