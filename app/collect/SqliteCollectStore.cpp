/*
 * Keeps the collector's data in one SQLite file through two connections. The constructor makes the
 * tables and prepares the writer's statements, which AddBatch and AddCrash reuse without a lock,
 * so both need a single calling thread. Each read prepares its own statement on the other
 * connection while it holds readLock_. The connections are opened without SQLite's own mutexes, so
 * these two rules are what keeps threads apart.
 */
#include "app/collect/SqliteCollectStore.h"

#include <sqlite3.h>

#include "app/collect/Schema.h"

namespace collect {

// A prepared statement of one connection, reset after each use.
struct SqliteCollectStore::Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) {
        // A failed prepare leaves `stmt` null, so nothing has to be finalized before the throw.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_STATIC means SQLite keeps the pointer and makes no copy: the string must live until
    // the statement has run. Parameters are counted from 1, result columns from 0.
    void Text(int i, const std::string& s) {
        sqlite3_bind_text(stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    // Bound as a blob, not text, so that length(body) counts bytes and zero bytes are kept.
    void Blob(int i, const std::string& s) {
        sqlite3_bind_blob(stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    void Int(int i, int64_t v) { sqlite3_bind_int64(stmt, i, v); }
    void Real(int i, double v) { sqlite3_bind_double(stmt, i, v); }
    // Runs a statement that returns no rows.
    int Run(sqlite3* db) {
        const int rc = sqlite3_step(stmt);
        // Reset and cleared before the result is checked, so that the statement can be used again
        // after a failure and holds no pointer to a string that is gone.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE) throw StoreError(std::string("database write failed: ") + sqlite3_errmsg(db));
        // The rows changed by the last INSERT: 0 when ON CONFLICT skipped it. After BEGIN, COMMIT
        // or ROLLBACK the number belongs to an earlier write and says nothing.
        return sqlite3_changes(db);
    }
    // True while there is a row to read, false at the end. The columns are valid only until the
    // next step, which is why Column copies them.
    bool Step(sqlite3* db) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) throw StoreError(std::string("database read failed: ") + sqlite3_errmsg(db));
        return false;
    }
    std::string Column(int i) const {
        // SQLite gives a null pointer for NULL and for an empty blob; both become an empty string.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt, i))) : std::string();
    }
    int64_t ColumnInt(int i) const { return sqlite3_column_int64(stmt, i); }
    double ColumnReal(int i) const { return sqlite3_column_double(stmt, i); }
};

void SqliteCollectStore::Fail(sqlite3* db, const std::string& what) {
    throw StoreError(what + " " + path_ + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

// Runs one or more statements separated by ";" and stops at the first that fails.
void SqliteCollectStore::Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied before sqlite3_free releases the message.
        const std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw StoreError("cannot use the database " + path_ + ": " + text);
    }
}

sqlite3* SqliteCollectStore::Open(const std::string& path) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's locking, so a connection may be used by only one thread at a
    // time.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle. It holds the error text, which has to be
        // copied, and must be closed.
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw StoreError("cannot open the database " + path + ": " + message);
    }
    // Waits up to 5000 ms for a lock held by another connection before a statement fails as busy.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

SqliteCollectStore::SqliteCollectStore(const std::string& path) : path_(path) {
    try {
        write_ = Open(path);
        // The write-ahead log: readers never wait for the writer. NORMAL syncs the log at
        // checkpoints, so a killed collector keeps every committed batch.
        Exec(write_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
        // Must come before the inserts are prepared, since preparing a statement on a missing
        // table fails.
        Exec(write_, SchemaSql("BLOB").c_str());
        read_ = Open(path);
        // IMMEDIATE takes the write lock at the start, so a wait for another writer happens here
        // and not in the middle of a batch.
        begin_ = std::make_unique<Statement>(write_, "BEGIN IMMEDIATE");
        commit_ = std::make_unique<Statement>(write_, "COMMIT");
        rollback_ = std::make_unique<Statement>(write_, "ROLLBACK");
        insertBatch_ = std::make_unique<Statement>(
            write_, "INSERT INTO batches (id, install, session, build, platform, locale, sent, dropped, "
                    "events, received)"
                    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT (id) DO NOTHING");
        insertEvent_ = std::make_unique<Statement>(
            write_, "INSERT INTO events (batch, seq, install, session, service, event, args, t)"
                    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        insertCrash_ =
            std::make_unique<Statement>(write_, "INSERT INTO crashes (id, install, build, platform, "
                                                "received, body) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"
                                                " ON CONFLICT (id) DO NOTHING");
    } catch (...) {
        // The destructor does not run when a constructor throws, so this cleans up by hand. The
        // statements go first: sqlite3_close refuses to close a connection that still has some.
        begin_.reset();
        commit_.reset();
        rollback_.reset();
        insertBatch_.reset();
        insertEvent_.reset();
        insertCrash_.reset();
        sqlite3_close(read_);
        sqlite3_close(write_);
        throw;
    }
}

// The same order as in the constructor's cleanup: a statement added to the class must be reset in
// both places, or its connection stays open.
SqliteCollectStore::~SqliteCollectStore() {
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    insertBatch_.reset();
    insertEvent_.reset();
    insertCrash_.reset();
    sqlite3_close(read_);
    sqlite3_close(write_);
}

// One transaction for the batch and its events: either all of it is stored or nothing. It also
// saves a separate commit for each event.
Stored SqliteCollectStore::AddBatch(const Batch& batch, int64_t receivedMs) {
    const Envelope& e = batch.envelope;
    begin_->Run(write_);
    try {
        insertBatch_->Text(1, e.batch);
        insertBatch_->Text(2, e.install);
        insertBatch_->Text(3, e.session);
        insertBatch_->Text(4, e.build);
        insertBatch_->Text(5, e.platform);
        insertBatch_->Text(6, e.locale);
        insertBatch_->Real(7, e.sent);
        insertBatch_->Int(8, e.dropped);
        insertBatch_->Int(9, static_cast<int64_t>(batch.events.size()));
        insertBatch_->Int(10, receivedMs);
        // No row changed means that the id is already stored. The open transaction must be ended
        // before returning, or the next BEGIN would fail.
        if (insertBatch_->Run(write_) == 0) {
            rollback_->Run(write_);
            return Stored::Duplicate;
        }
        // Numbers the events from 0 in the order they were sent; Events uses it to order rows
        // whose times are equal.
        int seq = 0;
        for (const Event& event : batch.events) {
            // Run clears the bindings, so all eight have to be set again for each event.
            insertEvent_->Text(1, e.batch);
            insertEvent_->Int(2, seq++);
            insertEvent_->Text(3, e.install);
            insertEvent_->Text(4, e.session);
            insertEvent_->Text(5, event.service);
            insertEvent_->Text(6, event.event);
            insertEvent_->Text(7, event.args);
            insertEvent_->Real(8, event.t);
            insertEvent_->Run(write_);
        }
        commit_->Run(write_);
    } catch (...) {
        // Autocommit is off only while a transaction is open. SQLite ends it by itself on some
        // errors, such as a full disk, and a ROLLBACK would then fail. Its result is ignored so
        // that the first error reaches the caller.
        if (!sqlite3_get_autocommit(write_)) sqlite3_exec(write_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return Stored::New;
}

// Needs no BEGIN: outside a transaction a single statement commits by itself.
Stored SqliteCollectStore::AddCrash(const Crash& crash, int64_t receivedMs) {
    insertCrash_->Text(1, crash.id);
    insertCrash_->Text(2, crash.install);
    insertCrash_->Text(3, crash.build);
    insertCrash_->Text(4, crash.platform);
    insertCrash_->Int(5, receivedMs);
    insertCrash_->Blob(6, crash.body);
    return insertCrash_->Run(write_) == 0 ? Stored::Duplicate : Stored::New;
}

std::vector<BatchRow> SqliteCollectStore::Batches() {
    std::lock_guard lock(readLock_);
    // Declared after the lock and so finalized before the lock is released, also when Step throws.
    // That keeps all use of `read_` inside the lock.
    Statement q(read_,
                "SELECT install, session, platform, received, events FROM batches ORDER BY received, id");
    std::vector<BatchRow> rows;
    while (q.Step(read_))
        rows.push_back({q.Column(0), q.Column(1), q.Column(2), q.ColumnInt(3), q.ColumnInt(4)});
    return rows;
}

std::vector<EventRow> SqliteCollectStore::Events(const std::string& service, const std::string& event) {
    std::lock_guard lock(readLock_);
    Statement q(read_, "SELECT install, session, args, t FROM events WHERE service = ?1 AND event = ?2"
                       " ORDER BY install, session, t, batch, seq");
    q.Text(1, service);
    q.Text(2, event);
    std::vector<EventRow> rows;
    while (q.Step(read_))
        rows.push_back({q.Column(0), q.Column(1), q.Column(2), q.ColumnReal(3)});
    return rows;
}

std::vector<CrashRow> SqliteCollectStore::Crashes() {
    std::lock_guard lock(readLock_);
    // Only the size of each body is read here; CrashBody fetches the bytes of one crash.
    Statement q(read_, "SELECT id, install, build, platform, received, length(body) FROM crashes ORDER BY "
                       "received DESC, id");
    std::vector<CrashRow> rows;
    while (q.Step(read_))
        rows.push_back({q.Column(0), q.Column(1), q.Column(2), q.Column(3), q.ColumnInt(4), q.ColumnInt(5)});
    return rows;
}

std::optional<std::string> SqliteCollectStore::CrashBody(const std::string& id) {
    std::lock_guard lock(readLock_);
    Statement q(read_, "SELECT body FROM crashes WHERE id = ?1");
    q.Text(1, id);
    // Tells an unknown id (nullopt) from a stored crash with an empty body (an empty string).
    if (!q.Step(read_)) return std::nullopt;
    return q.Column(0);
}

std::map<std::string, int64_t> SqliteCollectStore::EventsPerBatch() {
    std::lock_guard lock(readLock_);
    // The LEFT JOIN keeps batches that have no events, and coalesce turns their missing count into
    // 0.
    Statement q(read_, "SELECT b.id, coalesce(c.n, 0) FROM batches b LEFT JOIN"
                       " (SELECT batch, count(*) AS n FROM events GROUP BY batch) c ON c.batch = b.id");
    std::map<std::string, int64_t> counts;
    while (q.Step(read_))
        counts[q.Column(0)] = q.ColumnInt(1);
    return counts;
}

} // namespace collect
