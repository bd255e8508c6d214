// The collector's store in an SQLite file: write-ahead log, one connection for the writer thread and
// one, behind a lock, for the dashboard's reads; every statement prepared once and bound.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "app/collect/CollectStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace collect {

class SqliteCollectStore : public CollectStore {
public:
    // Throws StoreError when the file cannot be opened or is not a database.
    explicit SqliteCollectStore(const std::string& path);
    ~SqliteCollectStore() override;

    Stored AddBatch(const Batch& batch, int64_t receivedMs) override;
    Stored AddCrash(const Crash& crash, int64_t receivedMs) override;
    std::vector<BatchRow> Batches() override;
    std::vector<EventRow> Events(const std::string& service, const std::string& event) override;
    std::vector<CrashRow> Crashes() override;
    std::optional<std::string> CrashBody(const std::string& id) override;
    std::map<std::string, int64_t> EventsPerBatch() override;

private:
    struct Statement;
    sqlite3* Open(const std::string& path);
    void Exec(sqlite3* db, const char* sql);
    [[noreturn]] void Fail(sqlite3* db, const std::string& what);

    std::string path_;
    sqlite3* write_ = nullptr;
    sqlite3* read_ = nullptr;
    std::mutex readLock_;
    std::unique_ptr<Statement> begin_, commit_, rollback_, insertBatch_, insertEvent_, insertCrash_;
};

} // namespace collect
