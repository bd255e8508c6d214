#include "engine/store/sqlite/SqliteStore.h"

#include "engine/core/Log.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <sqlite3.h>
#include <sys/stat.h>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Long enough for another process (the store command) to finish its own short write.
constexpr int kBusyTimeoutMs = 100;
constexpr int kSchemaVersion = 1;
// Commits without changes between two looks at whether the store's files are still in place.
constexpr int kCommitsBetweenFileChecks = 30;

constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

struct QueryResult {
    int rc = SQLITE_OK;
    std::string error;
    std::vector<std::string> rows; // first column of each row, as text
};

// Runs one fixed statement (no keys or values in it) and gathers its first column.
QueryResult Query(sqlite3* db, const char* sql) {
    QueryResult result;
    sqlite3_stmt* stmt = nullptr;
    result.rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (result.rc == SQLITE_OK) {
        while ((result.rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            result.rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        if (result.rc == SQLITE_DONE) result.rc = SQLITE_OK;
    }
    if (result.rc != SQLITE_OK) result.error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return result;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    int bytes = sqlite3_column_bytes(stmt, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
                : std::string();
}

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Reads one row of "SELECT rowid, key, kind, ivalue, fvalue, svalue"; false when the row is not a
// value this store could have written.
bool ReadRow(sqlite3_stmt* stmt, StoreEntry& entry) {
    if (sqlite3_column_type(stmt, 1) != SQLITE_TEXT) return false;
    entry.key = ColumnText(stmt, 1);
    sqlite3_int64 kind = sqlite3_column_int64(stmt, 2);
    bool intColumn = sqlite3_column_type(stmt, 3) == SQLITE_INTEGER;
    sqlite3_int64 number = sqlite3_column_int64(stmt, 3);
    switch (kind) {
    case kKindInt:
        if (!intColumn || number < std::numeric_limits<int32_t>::min() ||
            number > std::numeric_limits<int32_t>::max())
            return false;
        entry.kind = StoreKind::Int;
        entry.intValue = static_cast<int32_t>(number);
        return true;
    case kKindFloat:
        // Floats are kept by their bits so that every value, -0 and NaN included, comes back as written.
        if (!intColumn || number < 0 || number > std::numeric_limits<uint32_t>::max()) return false;
        entry.kind = StoreKind::Float;
        entry.floatValue = std::bit_cast<float>(static_cast<uint32_t>(number));
        return true;
    case kKindString:
        if (sqlite3_column_type(stmt, 5) != SQLITE_TEXT) return false;
        entry.kind = StoreKind::String;
        entry.stringValue = ColumnText(stmt, 5);
        return true;
    default:
        return false;
    }
}

// Refusals that come from where the file lies or what else holds it, not from what is in it.
bool IsMediumProblem(int rc) {
    switch (rc & 0xff) {
    case SQLITE_PERM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
        return true;
    default:
        return false;
    }
}

// Failures that a medium refusing writes produces; the file may still be readable.
bool MayBeReadOnly(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// Failures of a medium that may let the file be written again later: a full disk, an I/O error.
bool MayPass(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

// A path as the path of a "file:" URI.
std::string UriPath(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri;
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

} // namespace

SqliteStore::SqliteStore(std::string dataDirectory)
    : directory_(std::move(dataDirectory)), path_(directory_.empty() ? "" : directory_ + "/store.db") {
    Open();
}

SqliteStore::~SqliteStore() {
    checkCountdown_ = 0; // the files are looked at once more before the session's last save
    Commit();
    Close();
}

int32_t SqliteStore::GetInt(const std::string& key, int32_t defaultValue) const {
    return cache_.GetInt(key, defaultValue);
}

float SqliteStore::GetFloat(const std::string& key, float defaultValue) const {
    return cache_.GetFloat(key, defaultValue);
}

std::string SqliteStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return cache_.GetString(key, defaultValue);
}

bool SqliteStore::HasKey(const std::string& key) const {
    return cache_.HasKey(key);
}

std::vector<StoreEntry> SqliteStore::List() const {
    return cache_.List();
}

std::optional<StoreKind> SqliteStore::KindOf(const std::string& key) const {
    return cache_.KindOf(key);
}

void SqliteStore::SetInt(const std::string& key, int32_t value) {
    cache_.SetInt(key, value);
    Changed(key);
}

void SqliteStore::SetFloat(const std::string& key, float value) {
    cache_.SetFloat(key, value);
    Changed(key);
}

void SqliteStore::SetString(const std::string& key, const std::string& value) {
    cache_.SetString(key, value);
    Changed(key);
}

void SqliteStore::DeleteKey(const std::string& key) {
    cache_.DeleteKey(key);
    Changed(key);
}

void SqliteStore::DeleteAll() {
    cache_.DeleteAll();
    dirty_.clear();
    clearPending_ = true;
    if (!batching_) Persist();
}

void SqliteStore::BeginBatch() {
    batching_ = true;
}

void SqliteStore::Commit() {
    batching_ = false;
    if (--checkCountdown_ <= 0) {
        checkCountdown_ = kCommitsBetweenFileChecks;
        if (db_ && !readOnly_ && !FilesInPlace()) SaveToNewStore();
    }
    Persist();
}

void SqliteStore::Changed(const std::string& key) {
    if (kept_.contains(key)) return; // the stored value stays; the session's lives in memory
    dirty_.insert(key);
    if (!batching_) Persist();
}

// --- Saving -------------------------------------------------------------------------------------

void SqliteStore::Persist() {
    if (IsSaved()) return;
    if (readOnly_) {
        if (!retryWritable_) return; // warned when it was opened
        // Space may have come back: the values read at the start are in memory, so only a writable
        // file is of use now.
        Close();
        if (!Open(false)) {
            readOnly_ = true;
            return;
        }
    }
    if (db_ && !FilesInPlace()) SaveToNewStore();
    if (!db_ && !Open()) return;
    if (readOnly_) return; // warned when it was opened
    std::string reason;
    if (WritePending(reason)) {
        warned_ = false;
        if (const std::string failed = syncer_ ? syncer_->TakeFailure() : std::string(); !failed.empty())
            Log::Warn("store: could not sync \"" + path_ + "-wal\" to the disk (" + failed + ")");
        return;
    }
    WarnNotSaving(reason);
}

bool SqliteStore::WritePending(std::string& reason) {
    auto run = [&](sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) reason = sqlite3_errmsg(db_);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    };
    auto fail = [&]() {
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
        }
        return false;
    };

    if (!run(begin_)) return fail();
    if (clearPending_ && kept_.empty() && !run(deleteAll_)) return fail();
    if (clearPending_ && !kept_.empty()) {
        // What this session never read is not its to clear.
        std::vector<std::string> stored;
        sqlite3_stmt* keys = nullptr;
        int rc = sqlite3_prepare_v2(db_, "SELECT key FROM store", -1, &keys, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(keys)) == SQLITE_ROW) {
            stored.push_back(ColumnText(keys, 0));
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_DONE) reason = sqlite3_errmsg(db_);
        sqlite3_finalize(keys);
        if (rc != SQLITE_DONE) return fail();
        for (const std::string& key : stored) {
            if (kept_.contains(key)) continue;
            BindText(deleteOne_, 1, key);
            if (!run(deleteOne_)) return fail();
        }
    }
    for (const std::string& key : dirty_) {
        if (kept_.contains(key)) continue;
        const StoreEntry* entry = cache_.Find(key);
        if (!entry) {
            BindText(deleteOne_, 1, key);
            if (!run(deleteOne_)) return fail();
            continue;
        }
        BindText(upsert_, 1, key);
        switch (entry->kind) {
        case StoreKind::Int:
            sqlite3_bind_int(upsert_, 2, kKindInt);
            sqlite3_bind_int64(upsert_, 3, entry->intValue);
            break;
        case StoreKind::Float:
            sqlite3_bind_int(upsert_, 2, kKindFloat);
            sqlite3_bind_int64(upsert_, 3, std::bit_cast<uint32_t>(entry->floatValue));
            // The readable copy only; SQLite cannot hold NaN.
            if (!std::isnan(entry->floatValue)) sqlite3_bind_double(upsert_, 4, entry->floatValue);
            break;
        case StoreKind::String:
            sqlite3_bind_int(upsert_, 2, kKindString);
            BindText(upsert_, 5, entry->stringValue);
            break;
        }
        if (!run(upsert_)) return fail();
    }
    if (!run(commit_)) return fail();
    dirty_.clear();
    clearPending_ = false;
    if (syncer_) syncer_->Request();
    return true;
}

void SqliteStore::WaitUntilSynced() {
    if (syncer_) syncer_->Flush();
}

int SqliteStore::backgroundSyncs() const {
    return syncer_ ? syncer_->syncs() : 0;
}

void SqliteStore::WarnNotSaving(const std::string& reason) {
    if (warned_) return;
    warned_ = true;
    std::string where =
        path_.empty() ? std::string("store: cannot save") : "store: cannot save to \"" + path_ + "\"";
    Log::Warn(where + " (" + reason +
              "); values are kept in memory for this session and saving is retried on the next change");
}

// --- Opening ------------------------------------------------------------------------------------

bool SqliteStore::Open(bool mayFallBackToReading) {
    Outcome outcome = TryOpen(mayFallBackToReading);
    if (outcome.result == OpenResult::Corrupt) {
        Close();
        std::string aside;
        std::string moveReason;
        if (!MoveAside(aside, moveReason)) {
            WarnNotSaving("the file is not a usable store (" + outcome.reason +
                          ") and could not be moved aside: " + moveReason);
            return false;
        }
        Log::Warn("store: \"" + path_ + "\" is not a usable store (" + outcome.reason + "); moved it to \"" +
                  aside + "\" and starting over with default values");
        outcome = TryOpen(mayFallBackToReading);
    }
    if (outcome.result == OpenResult::Ok) {
        read_ = true;
        unread_ = false;
        return true;
    }
    Close();
    if (!read_ && FileHoldsValues()) {
        // Defaults of a session that could not read the file must never replace what it holds.
        unread_ = true;
        if (!warned_)
            Log::Warn("store: cannot read \"" + path_ + "\" (" + outcome.reason +
                      "); the values stored there are kept as they are: this session's values stay in memory "
                      "and are never written over them");
        warned_ = true;
        return false;
    }
    WarnNotSaving(outcome.reason);
    return false;
}

SqliteStore::Outcome SqliteStore::TryOpen(bool mayFallBackToReading) {
    if (Outcome paths = CheckPaths(); paths.result != OpenResult::Ok) return paths;
    Outcome writable = OpenWritable();
    if (writable.result == OpenResult::Ok) {
        readOnly_ = false;
        retryWritable_ = false;
        RememberFiles();
        return writable;
    }
    const bool refused = MayBeReadOnly(writable.rc);
    if (writable.result != OpenResult::Failed || !mayFallBackToReading || (!refused && !MayPass(writable.rc)))
        return writable;
    Close();
    if (OpenReadOnly().result != OpenResult::Ok) {
        Close();
        return writable; // why it cannot be written is what the player needs to hear
    }
    readOnly_ = true;
    retryWritable_ = !refused;
    if (!warned_) {
        if (refused)
            Log::Warn("store: \"" + path_ + "\" can only be read (" + writable.reason +
                      "); its values are used and new values are kept in memory for this session");
        else
            Log::Warn("store: \"" + path_ + "\" cannot be written now (" + writable.reason +
                      "); its values are used, new values are kept in memory and saving is retried on the "
                      "next change");
    }
    warned_ = true;
    return {};
}

bool SqliteStore::FileHoldsValues() const {
    std::error_code ec;
    for (const std::string& file : {path_, path_ + "-wal"}) {
        const uintmax_t size = fs::file_size(file, ec);
        if (!ec && size > 0) return true;
    }
    return false;
}

namespace {

SqliteStore::FileId IdOf(const std::string& path) {
    SqliteStore::FileId id;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return id;
    id.known = true;
    id.device = static_cast<unsigned long long>(st.st_dev);
    id.inode = static_cast<unsigned long long>(st.st_ino);
    return id;
}

} // namespace

void SqliteStore::RememberFiles() {
    dbId_ = IdOf(path_);
    // The journal files of a WAL store stay while it is open; a rollback journal comes and goes.
    walId_ = syncer_ ? IdOf(path_ + "-wal") : FileId{};
    shmId_ = syncer_ ? IdOf(path_ + "-shm") : FileId{};
}

bool SqliteStore::FilesInPlace() const {
    auto same = [](const std::string& path, const FileId& id) {
        if (!id.known) return true;
        const FileId now = IdOf(path);
        return now.known && now.device == id.device && now.inode == id.inode;
    };
    return same(path_, dbId_) && same(path_ + "-wal", walId_) && same(path_ + "-shm", shmId_);
}

void SqliteStore::SaveToNewStore() {
    Log::Warn("store: \"" + path_ +
              "\" was removed while the game ran; the values of this session are saved to a new store");
    const FileId now = IdOf(path_);
    const bool replaced = now.known && (now.device != dbId_.device || now.inode != dbId_.inode);
    Close();
    std::error_code ec;
    if (!fs::exists(path_, ec)) {
        // Journal files left by name belong to the removed file; the new one must not replay them.
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            fs::remove(path_ + suffix, ec);
    }
    // Everything the session holds is written again; what the lost file held and the session
    // deleted stays deleted. Another store put in its place keeps the keys the session lacks.
    for (const StoreEntry& entry : cache_.List())
        dirty_.insert(entry.key);
    clearPending_ = !replaced;
    kept_.clear(); // the values they stood for went with the file
}

SqliteStore::Outcome SqliteStore::CheckPaths() const {
    if (directory_.empty()) return {OpenResult::Failed, 0, "no data directory is known"};
    std::error_code ec;
    fs::create_directories(directory_, ec);
    if (!fs::is_directory(directory_))
        return {OpenResult::Failed, 0,
                "the data directory cannot be created" + (ec ? ": " + ec.message() : std::string())};
    fs::file_status status = fs::status(path_, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return {OpenResult::Failed, 0, "it is not a regular file"};
    return {};
}

SqliteStore::Outcome SqliteStore::Failure(int rc, std::string reason) const {
    return {IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Failed, rc, std::move(reason)};
}

SqliteStore::Outcome SqliteStore::Connect(const std::string& name, int flags) {
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) return Failure(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return {};
}

SqliteStore::Outcome SqliteStore::OpenWritable() {
    if (Outcome o = Connect(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); o.result != OpenResult::Ok)
        return o;
    // SQLite falls back to reading a file it may not write without saying so.
    if (sqlite3_db_readonly(db_, "main") == 1) return Failure(SQLITE_READONLY, "the file is read-only");
    if (Outcome o = CheckIntegrity(); o.result != OpenResult::Ok) return o;
    if (Outcome o = UseDurableJournal(); o.result != OpenResult::Ok) return o;
    if (Outcome o = CheckOrCreateSchema(true); o.result != OpenResult::Ok) return o;
    if (Outcome o = PrepareStatements(); o.result != OpenResult::Ok) return o;
    std::vector<long long> badRows;
    if (Outcome o = LoadRows(badRows); o.result != OpenResult::Ok) return o;
    return DropRows(badRows);
}

SqliteStore::Outcome SqliteStore::OpenReadOnly() {
    auto attempt = [&](const std::string& name, int flags) {
        if (Outcome o = Connect(name, flags); o.result != OpenResult::Ok) return o;
        if (Outcome o = CheckIntegrity(); o.result != OpenResult::Ok) return o;
        if (Outcome o = CheckOrCreateSchema(false); o.result != OpenResult::Ok) return o;
        std::vector<long long> badRows; // skipped: nothing can be repaired here
        return LoadRows(badRows);
    };
    Outcome outcome = attempt(path_, SQLITE_OPEN_READONLY);
    if (outcome.result == OpenResult::Ok) return outcome;
    Close();
    std::error_code ec;
    if (fs::exists(path_ + "-shm", ec)) {
        // A shared-memory file that cannot be grown (a full disk) or written: SQLite reads the log
        // into memory of its own instead.
        Outcome shared =
            attempt("file:" + UriPath(path_) + "?readonly_shm=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        if (shared.result == OpenResult::Ok) return shared;
        Close();
    }
    if (fs::exists(path_ + "-wal", ec)) return outcome;
    // A WAL store needs its shared-memory file, which a read-only directory cannot take. With no
    // journal beside it the file holds every value, so it can be read as a file nothing changes.
    return attempt("file:" + UriPath(path_) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
}

SqliteStore::Outcome SqliteStore::CheckIntegrity() {
    QueryResult check = Query(db_, "PRAGMA integrity_check");
    // A file SQLite cannot even check (a schema format it does not know, say) is no store either.
    if (check.rc != SQLITE_OK && !IsMediumProblem(check.rc))
        return {OpenResult::Corrupt, check.rc, check.error};
    if (check.rc != SQLITE_OK) return Failure(check.rc, check.error);
    if (check.rows.size() != 1 || check.rows[0] != "ok")
        return {OpenResult::Corrupt, 0,
                "integrity check failed: " + (check.rows.empty() ? std::string("no result") : check.rows[0])};
    return {};
}

SqliteStore::Outcome SqliteStore::UseDurableJournal() {
    // In WAL mode a commit that returned survives the process being killed at any moment; SQLite
    // syncs at its checkpoints and the syncer thread syncs the log after each commit. Where WAL is
    // unavailable SQLite keeps its rollback journal and syncs each commit itself.
    QueryResult wal = Query(db_, "PRAGMA journal_mode=WAL");
    if (wal.rc != SQLITE_OK) return Failure(wal.rc, wal.error);
    const bool inWal = wal.rows.size() == 1 && wal.rows[0] == "wal";
    if (QueryResult sync = Query(db_, inWal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
        sync.rc != SQLITE_OK)
        return Failure(sync.rc, sync.error);
    if (inWal) syncer_ = std::make_unique<WalSyncer>(path_ + "-wal");
    return {};
}

SqliteStore::Outcome SqliteStore::CheckOrCreateSchema(bool mayCreate) {
    QueryResult version = Query(db_, "PRAGMA user_version");
    if (version.rc != SQLITE_OK) return Failure(version.rc, version.error);
    QueryResult objects = Query(db_, "SELECT name FROM sqlite_master");
    if (objects.rc != SQLITE_OK) return Failure(objects.rc, objects.error);
    if (objects.rows.empty() && version.rows.size() == 1 && version.rows[0] == "0") {
        if (!mayCreate) return {OpenResult::Failed, SQLITE_READONLY, "the file holds no store yet"};
        QueryResult create = Query(db_, "BEGIN IMMEDIATE");
        if (create.rc == SQLITE_OK)
            create = Query(db_, "CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                                "ivalue INTEGER, fvalue REAL, svalue TEXT)");
        if (create.rc == SQLITE_OK) create = Query(db_, "PRAGMA user_version=1");
        if (create.rc == SQLITE_OK) create = Query(db_, "COMMIT");
        if (create.rc != SQLITE_OK) return Failure(create.rc, create.error);
        return {};
    }
    if (version.rows.size() != 1 || version.rows[0] != std::to_string(kSchemaVersion))
        return {OpenResult::Corrupt, 0, "unknown schema version"};
    QueryResult columns = Query(db_, "SELECT name FROM pragma_table_info('store')");
    if (columns.rc != SQLITE_OK) return Failure(columns.rc, columns.error);
    if (columns.rows != std::vector<std::string>{"key", "kind", "ivalue", "fvalue", "svalue"})
        return {OpenResult::Corrupt, 0, "wrong schema"};
    return {};
}

SqliteStore::Outcome SqliteStore::PrepareStatements() {
    struct Statement {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Statement statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_,
         "INSERT OR REPLACE INTO store (key, kind, ivalue, fvalue, svalue) VALUES (?1, ?2, ?3, ?4, ?5)"},
        {&deleteOne_, "DELETE FROM store WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM store"},
    };
    for (const Statement& statement : statements) {
        int rc =
            sqlite3_prepare_v3(db_, statement.sql, -1, SQLITE_PREPARE_PERSISTENT, statement.stmt, nullptr);
        if (rc != SQLITE_OK) return Failure(rc, sqlite3_errmsg(db_));
    }
    return {};
}

SqliteStore::Outcome SqliteStore::LoadRows(std::vector<long long>& badRows) {
    std::vector<StoreEntry> loaded;
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT rowid, key, kind, ivalue, fvalue, svalue FROM store", -1,
                                &select, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            StoreEntry entry;
            if (ReadRow(select, entry))
                loaded.push_back(std::move(entry));
            else
                badRows.push_back(sqlite3_column_int64(select, 0));
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    std::string reason = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
    sqlite3_finalize(select);
    if (rc != SQLITE_OK) return Failure(rc, reason);

    if (unread_) {
        // The session ran on defaults until now: what the file holds stays as stored.
        for (const StoreEntry& entry : loaded)
            kept_.insert(entry.key);
        return {};
    }
    // Values changed this session (before the file could be opened) win over what the file holds.
    if (!clearPending_) {
        for (StoreEntry& entry : loaded)
            if (!dirty_.contains(entry.key)) cache_.Put(std::move(entry));
    }
    return {};
}

SqliteStore::Outcome SqliteStore::DropRows(const std::vector<long long>& badRows) {
    if (badRows.empty()) return {};
    // The file as it was goes aside first, whole: the journal folded in, then copied.
    if (QueryResult fold = Query(db_, "PRAGMA wal_checkpoint(TRUNCATE)"); fold.rc != SQLITE_OK)
        return Failure(fold.rc, fold.error);
    const std::string aside = AsideName();
    std::error_code ec;
    if (!fs::copy_file(path_, aside, ec))
        return {OpenResult::Corrupt, 0, "a stored value is malformed and the file cannot be copied aside"};

    sqlite3_stmt* drop = nullptr;
    int rc = sqlite3_prepare_v2(db_, "DELETE FROM store WHERE rowid = ?1", -1, &drop, nullptr);
    QueryResult begin = Query(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = begin.rc;
    for (size_t i = 0; rc == SQLITE_OK && i < badRows.size(); ++i) {
        sqlite3_bind_int64(drop, 1, badRows[i]);
        rc = sqlite3_step(drop);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_reset(drop);
    }
    std::string reason = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
    sqlite3_finalize(drop);
    if (rc == SQLITE_OK) {
        QueryResult commit = Query(db_, "COMMIT");
        rc = commit.rc;
        reason = commit.error;
    }
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db_)) Query(db_, "ROLLBACK");
        return Failure(rc, reason);
    }
    Log::Warn("store: \"" + path_ + "\" held " + std::to_string(badRows.size()) +
              " malformed value(s); dropped them, kept every other key and a copy of the file in \"" + aside +
              "\"");
    return {};
}

std::string SqliteStore::AsideName() const {
    // The wall clock names the file so that the player can tell when it happened.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path_ + ".corrupt-" + stamp;
    std::string aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = base + "-" + std::to_string(n);
    return aside;
}

bool SqliteStore::MoveAside(std::string& aside, std::string& reason) {
    aside = AsideName();
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        reason = ec.message();
        return false;
    }
    // A journal left beside the old file belongs to it; the fresh file must not replay it.
    for (const char* suffix : {"-wal", "-journal"}) {
        if (!fs::exists(path_ + suffix, ec)) continue;
        fs::rename(path_ + suffix, aside + suffix, ec);
        if (ec) fs::remove(path_ + suffix, ec);
    }
    fs::remove(path_ + "-shm", ec);
    return true;
}

void SqliteStore::Close() {
    syncer_.reset(); // what was committed reaches the disk before SQLite folds the log in
    for (sqlite3_stmt** stmt : {&begin_, &commit_, &rollback_, &upsert_, &deleteOne_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    dbId_ = walId_ = shmId_ = FileId{};
}

} // namespace engine
