// The collector's store in PostgreSQL (libpq), for when one machine is not enough: the same tables
// as the SQLite file, one connection for the writer thread and one, behind a lock, for the
// dashboard's reads, every statement prepared on its connection. A lost connection is opened again
// on the next request.
#pragma once

#include <mutex>
#include <string>

#include "app/collect/CollectStore.h"

struct pg_conn;

namespace collect {

class PostgresCollectStore : public CollectStore {
public:
    // Throws StoreError when the server cannot be reached or the tables cannot be made.
    explicit PostgresCollectStore(const std::string& url);
    ~PostgresCollectStore() override;

    Stored AddBatch(const Batch& batch, int64_t receivedMs) override;
    Stored AddCrash(const Crash& crash, int64_t receivedMs) override;
    std::vector<BatchRow> Batches() override;
    std::vector<EventRow> Events(const std::string& service, const std::string& event) override;
    std::vector<CrashRow> Crashes() override;
    std::optional<std::string> CrashBody(const std::string& id) override;
    std::map<std::string, int64_t> EventsPerBatch() override;

private:
    pg_conn* Connect(bool writer);
    pg_conn* Writer();
    pg_conn* Reader();

    std::string url_;
    pg_conn* write_ = nullptr;
    pg_conn* read_ = nullptr;
    std::mutex readLock_;
};

} // namespace collect
