/*
 * Keeps batches, events and crashes in PostgreSQL over two connections. Connect opens one, makes
 * the tables when it is the writer's, and prepares the statements for its side, which Run then
 * executes by name. AddBatch and AddCrash use the writer's connection without a lock, so they need
 * a single calling thread; the reads share the other connection under readLock_. Writer and Reader
 * replace a connection that libpq reports as lost before handing it out, and Check turns a failed
 * statement into a StoreError.
 */
#include "app/collect/PostgresCollectStore.h"

#include <libpq-fe.h>

#include <vector>

#include "app/collect/Schema.h"

namespace collect {

namespace {

// The statements each connection prepares, by name.
struct Prepared {
    const char* name;
    const char* sql;
};
// A repeated id inserts no row, and the affected count of 0 tells the caller it was a duplicate.
// WITH ORDINALITY counts from 1, hence `seq - 1`: three events get 0, 1 and 2, as in the SQLite
// store.
constexpr Prepared kWriterStatements[] = {
    {"insert_batch",
     "INSERT INTO batches (id, install, session, build, platform, locale, sent, dropped, events, received)"
     " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) ON CONFLICT (id) DO NOTHING"},
    // One statement a batch: its events as parallel arrays.
    {"insert_events", "INSERT INTO events (batch, seq, install, session, service, event, args, t)"
                      " SELECT $1, s.seq - 1, $2, $3, s.service, s.event, s.args, s.t"
                      " FROM unnest($4::text[], $5::text[], $6::text[], $7::float8[]) WITH ORDINALITY"
                      " AS s(service, event, args, t, seq)"},
    {"insert_crash",
     "INSERT INTO crashes (id, install, build, platform, received, body) VALUES ($1, $2, $3, $4, $5, $6)"
     " ON CONFLICT (id) DO NOTHING"},
};
// Run finds these by name, and the callers read columns by position, so a change to a SELECT list
// must be matched there. The LEFT JOIN with coalesce gives a batch without events a 0 instead of
// dropping it.
constexpr Prepared kReaderStatements[] = {
    {"batches", "SELECT install, session, platform, received, events FROM batches ORDER BY received, id"},
    {"events", "SELECT install, session, args, t FROM events WHERE service = $1 AND event = $2"
               " ORDER BY install, session, t, batch, seq"},
    {"crashes", "SELECT id, install, build, platform, received, octet_length(body) FROM crashes"
                " ORDER BY received DESC, id"},
    {"crash_body", "SELECT body FROM crashes WHERE id = $1"},
    {"events_per_batch", "SELECT b.id, coalesce(c.n, 0) FROM batches b LEFT JOIN"
                         " (SELECT batch, count(*) AS n FROM events GROUP BY batch) c ON c.batch = b.id"},
};

// A result that is cleared when it goes out of scope.
struct Result {
    PGresult* r;
    explicit Result(PGresult* result) : r(result) {}
    ~Result() { PQclear(r); }
    // A copy would clear the same PGresult twice. Run can still return a Result by value, because
    // it is built directly in the caller's variable.
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    int Rows() const { return PQntuples(r); }
    // Takes the length from libpq instead of looking for a terminating zero, so a binary crash
    // body with zero bytes in it comes back whole.
    std::string Text(int row, int col) const {
        return std::string(PQgetvalue(r, row, col), static_cast<size_t>(PQgetlength(r, row, col)));
    }
    int64_t Int(int row, int col) const { return std::stoll(Text(row, col)); }
    double Real(int row, int col) const { return std::stod(Text(row, col)); }
};

// `want` is PGRES_COMMAND_OK for statements without rows and PGRES_TUPLES_OK for a SELECT, even
// one that finds nothing. A null result counts as a fatal error in libpq and has no message of its
// own, so the connection's message is added.
void Check(pg_conn* db, const Result& result, ExecStatusType want, const char* what) {
    if (PQresultStatus(result.r) != want)
        throw StoreError(std::string(what) + ": " + PQresultErrorMessage(result.r) + PQerrorMessage(db));
}

// A PostgreSQL array literal of texts: every element quoted, '"' and '\' escaped. It is a bound
// parameter, never part of a statement.
std::string TextArray(const std::vector<const std::string*>& items) {
    // The texts a"b and c\d become {"a\"b","c\\d"}. The quotes also keep an empty text, a comma, a
    // brace or the word NULL from being read as array syntax.
    std::string out = "{";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += '"';
        for (char c : *items[i]) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

// 17 significant digits let a double be read back as the same value: 0.1 is written
// 0.10000000000000001. The longest such text has 24 characters and fits the buffer.
std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// Runs a prepared statement with text parameters (binary where `binary` marks them).
Result Run(pg_conn* db, const char* name, const std::vector<std::string>& params,
           const std::vector<int>& binary = {}) {
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    for (size_t i = 0; i < params.size(); ++i) {
        // Only pointers are kept, so `params` must stay alive and unchanged until PQexecPrepared
        // returns. libpq uses the lengths for binary parameters only and reads text ones up to
        // their terminating zero.
        values.push_back(params[i].data());
        lengths.push_back(static_cast<int>(params[i].size()));
        // Parameters beyond the end of `binary` are text, so an empty list means all text.
        formats.push_back(i < binary.size() ? binary[i] : 0);
    }
    // The last 0 asks for results as text, which Int and Real need in order to parse them.
    return Result(PQexecPrepared(db, name, static_cast<int>(params.size()), values.data(), lengths.data(),
                                 formats.data(), 0));
}

} // namespace

bool IsPostgresUrl(const std::string& db) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // it is case-sensitive.
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

PostgresCollectStore::PostgresCollectStore(const std::string& url) : url_(url) {
    // The writer comes first because it makes the tables: preparing the reader's statements fails
    // while they are missing.
    write_ = Connect(true);
    read_ = Connect(false);
}

PostgresCollectStore::~PostgresCollectStore() {
    // PQfinish accepts null, which is what a failed reconnect leaves behind.
    PQfinish(read_);
    PQfinish(write_);
}

pg_conn* PostgresCollectStore::Connect(bool writer) {
    pg_conn* db = PQconnectdb(url_.c_str());
    // libpq hands back a connection object even when connecting failed. Its message must be copied
    // before PQfinish frees it.
    if (PQstatus(db) != CONNECTION_OK) {
        std::string message = PQerrorMessage(db);
        PQfinish(db);
        while (!message.empty() && message.back() == '\n')
            message.pop_back();
        throw StoreError("cannot connect to the PostgreSQL database: " + message);
    }
    try {
        // "already exists, skipping" and such notices are not the operator's business.
        Result quiet(PQexec(db, "SET client_min_messages TO warning"));
        Check(db, quiet, PGRES_COMMAND_OK, "cannot set up the connection");
        if (writer) {
            // Another collector may be making the tables at the same moment: one at a time.
            Result lock(PQexec(db, "SELECT pg_advisory_lock(727027)"));
            Check(db, lock, PGRES_TUPLES_OK, "cannot lock the schema");
            Result schema(PQexec(db, SchemaSql("BYTEA").c_str()));
            // Unlocks before the schema's result is checked, so that a failure does not keep other
            // collectors waiting.
            Result unlock(PQexec(db, "SELECT pg_advisory_unlock(727027)"));
            Check(db, schema, PGRES_COMMAND_OK, "cannot make the tables");
        }
        auto prepare = [&](const auto& statements) {
            for (const Prepared& p : statements) {
                // No parameter types are given: the server infers them from the columns and casts.
                // Prepared statements live only as long as their connection, so a reopened one has
                // to pass through here again.
                Result r(PQprepare(db, p.name, p.sql, 0, nullptr));
                Check(db, r, PGRES_COMMAND_OK, "cannot prepare a statement");
            }
        };
        if (writer)
            prepare(kWriterStatements);
        else
            prepare(kReaderStatements);
    } catch (...) {
        PQfinish(db);
        throw;
    }
    return db;
}

// PQstatus does not ask the server; it tells what the last use found. The request that meets a
// lost connection therefore fails, and the next one reconnects. A null connection counts as bad,
// so a failed reconnect is tried again too.
pg_conn* PostgresCollectStore::Writer() {
    if (PQstatus(write_) != CONNECTION_OK) {
        PQfinish(write_);
        // Cleared before Connect, which may throw: otherwise the member would keep a freed pointer
        // and the destructor would finish it again.
        write_ = nullptr;
        write_ = Connect(true);
    }
    return write_;
}

// The caller must hold readLock_, since this may replace the connection that other readers use.
pg_conn* PostgresCollectStore::Reader() {
    if (PQstatus(read_) != CONNECTION_OK) {
        PQfinish(read_);
        read_ = nullptr;
        read_ = Connect(false);
    }
    return read_;
}

// The batch row and its events share one transaction, so neither is stored without the other. The
// batch row goes first because its primary key decides whether the events are written at all.
Stored PostgresCollectStore::AddBatch(const Batch& batch, int64_t receivedMs) {
    pg_conn* db = Writer();
    const Envelope& e = batch.envelope;
    Result begin(PQexec(db, "BEGIN"));
    Check(db, begin, PGRES_COMMAND_OK, "cannot begin a transaction");
    try {
        Result inserted =
            Run(db, "insert_batch",
                {e.batch, e.install, e.session, e.build, e.platform, e.locale, Number(e.sent),
                 std::to_string(e.dropped), std::to_string(batch.events.size()), std::to_string(receivedMs)});
        Check(db, inserted, PGRES_COMMAND_OK, "cannot store a batch");
        // libpq gives the affected row count as text: "1" for a new batch, "0" when the id was
        // already there.
        if (std::string(PQcmdTuples(inserted.r)) == "0") {
            Result rollback(PQexec(db, "ROLLBACK"));
            return Stored::Duplicate;
        }
        // The vectors hold pointers into `batch`, which saves a copy of each text. The four arrays
        // must stay equally long and in the same order, since unnest pairs them by position; an
        // empty batch gives "{}" and adds no rows.
        std::vector<const std::string*> services, names, args;
        std::string times = "{";
        for (const Event& event : batch.events) {
            services.push_back(&event.service);
            names.push_back(&event.event);
            args.push_back(&event.args);
            if (times.size() > 1) times += ',';
            times += Number(event.t);
        }
        times += '}';
        Result events = Run(
            db, "insert_events",
            {e.batch, e.install, e.session, TextArray(services), TextArray(names), TextArray(args), times});
        Check(db, events, PGRES_COMMAND_OK, "cannot store a batch's events");
        Result commit(PQexec(db, "COMMIT"));
        Check(db, commit, PGRES_COMMAND_OK, "cannot commit a batch");
    } catch (...) {
        // Does nothing if no transaction is open any more. The rollback's own result is not
        // checked, so the first error is the one the caller sees.
        if (PQtransactionStatus(db) != PQTRANS_IDLE) Result rollback(PQexec(db, "ROLLBACK"));
        throw;
    }
    return Stored::New;
}

Stored PostgresCollectStore::AddCrash(const Crash& crash, int64_t receivedMs) {
    pg_conn* db = Writer();
    Result r =
        Run(db, "insert_crash",
            {crash.id, crash.install, crash.build, crash.platform, std::to_string(receivedMs), crash.body},
            {0, 0, 0, 0, 0, 1});
    Check(db, r, PGRES_COMMAND_OK, "cannot store a crash");
    return std::string(PQcmdTuples(r.r)) == "0" ? Stored::Duplicate : Stored::New;
}

std::vector<BatchRow> PostgresCollectStore::Batches() {
    // Held for the reconnect and the query together: a libpq connection must not be used by two
    // threads at once.
    std::lock_guard lock(readLock_);
    pg_conn* db = Reader();
    Result r = Run(db, "batches", {});
    Check(db, r, PGRES_TUPLES_OK, "cannot read the batches");
    std::vector<BatchRow> rows;
    for (int i = 0; i < r.Rows(); ++i)
        rows.push_back({r.Text(i, 0), r.Text(i, 1), r.Text(i, 2), r.Int(i, 3), r.Int(i, 4)});
    return rows;
}

std::vector<EventRow> PostgresCollectStore::Events(const std::string& service, const std::string& event) {
    std::lock_guard lock(readLock_);
    pg_conn* db = Reader();
    Result r = Run(db, "events", {service, event});
    Check(db, r, PGRES_TUPLES_OK, "cannot read the events");
    std::vector<EventRow> rows;
    for (int i = 0; i < r.Rows(); ++i)
        rows.push_back({r.Text(i, 0), r.Text(i, 1), r.Text(i, 2), r.Real(i, 3)});
    return rows;
}

// Fetches the size of each body, not the body itself, so listing the crashes stays cheap;
// CrashBody loads a single one.
std::vector<CrashRow> PostgresCollectStore::Crashes() {
    std::lock_guard lock(readLock_);
    pg_conn* db = Reader();
    Result r = Run(db, "crashes", {});
    Check(db, r, PGRES_TUPLES_OK, "cannot read the crashes");
    std::vector<CrashRow> rows;
    for (int i = 0; i < r.Rows(); ++i)
        rows.push_back({r.Text(i, 0), r.Text(i, 1), r.Text(i, 2), r.Text(i, 3), r.Int(i, 4), r.Int(i, 5)});
    return rows;
}

std::optional<std::string> PostgresCollectStore::CrashBody(const std::string& id) {
    std::lock_guard lock(readLock_);
    pg_conn* db = Reader();
    std::vector<const char*> values = {id.c_str()};
    // The body comes back in binary: the bytes as they were sent.
    Result r(PQexecPrepared(db, "crash_body", 1, values.data(), nullptr, nullptr, 1));
    Check(db, r, PGRES_TUPLES_OK, "cannot read a crash");
    if (r.Rows() == 0) return std::nullopt;
    return r.Text(0, 0);
}

std::map<std::string, int64_t> PostgresCollectStore::EventsPerBatch() {
    std::lock_guard lock(readLock_);
    pg_conn* db = Reader();
    Result r = Run(db, "events_per_batch", {});
    Check(db, r, PGRES_TUPLES_OK, "cannot count the events");
    std::map<std::string, int64_t> counts;
    for (int i = 0; i < r.Rows(); ++i)
        counts[r.Text(i, 0)] = r.Int(i, 1);
    return counts;
}

} // namespace collect
