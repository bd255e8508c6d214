// Where the collector keeps what it receives: the batches (one row each, keyed by the batch id, so
// a batch sent twice is stored once), their events, and the crash recordings (keyed by the crash
// id). One schema on SQLite and on PostgreSQL. The adding calls come from one writer thread, each in
// one transaction: a batch is stored whole or not at all. The reading calls, for the dashboard, may
// come from any thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/collect/Batch.h"

namespace collect {

// A fault of the database (the request then answers 500 and the client sends again).
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Stored { New, Duplicate };

struct BatchRow {
    std::string install, session, platform;
    int64_t receivedMs = 0; // the collector's clock, Unix milliseconds
    int64_t events = 0;
};

struct EventRow {
    std::string install, session, args;
    double t = 0.0;
};

struct CrashRow {
    std::string id, install, build, platform;
    int64_t receivedMs = 0;
    int64_t bytes = 0;
};

class CollectStore {
public:
    virtual ~CollectStore() = default;

    virtual Stored AddBatch(const Batch& batch, int64_t receivedMs) = 0;
    virtual Stored AddCrash(const Crash& crash, int64_t receivedMs) = 0;

    // Every batch, oldest first.
    virtual std::vector<BatchRow> Batches() = 0;
    // The events of one service and name, in each session's order.
    virtual std::vector<EventRow> Events(const std::string& service, const std::string& event) = 0;
    // Every crash, newest first.
    virtual std::vector<CrashRow> Crashes() = 0;
    virtual std::optional<std::string> CrashBody(const std::string& id) = 0;
    // The number of events stored for each batch id.
    virtual std::map<std::string, int64_t> EventsPerBatch() = 0;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL, anything else is an SQLite file. Throws
// StoreError with a message for the operator when the database cannot be opened.
std::unique_ptr<CollectStore> OpenStore(const std::string& db);
bool IsPostgresUrl(const std::string& db);

} // namespace collect
