/*
 * Builds the CREATE statements for both stores; IF NOT EXISTS lets them run at each start without
 * touching tables that exist.
 */
#include "app/collect/Schema.h"

namespace collect {

// `blobType` goes into the SQL as it stands, so pass only a fixed type name such as BYTEA or BLOB.
// The stores' ON CONFLICT (id) depends on the primary keys of batches and crashes.
std::string SchemaSql(const char* blobType) {
    return std::string(
               "CREATE TABLE IF NOT EXISTS batches (id TEXT PRIMARY KEY, install TEXT NOT NULL, session TEXT "
               "NOT NULL,"
               " build TEXT NOT NULL, platform TEXT NOT NULL, locale TEXT NOT NULL, sent DOUBLE PRECISION "
               "NOT NULL,"
               " dropped BIGINT NOT NULL, events BIGINT NOT NULL, received BIGINT NOT NULL);"
               "CREATE TABLE IF NOT EXISTS events (batch TEXT NOT NULL, seq INTEGER NOT NULL, install TEXT "
               "NOT NULL,"
               " session TEXT NOT NULL, service TEXT NOT NULL, event TEXT NOT NULL, args TEXT NOT NULL,"
               " t DOUBLE PRECISION NOT NULL);"
               "CREATE INDEX IF NOT EXISTS events_by_name ON events (service, event);"
               "CREATE TABLE IF NOT EXISTS crashes (id TEXT PRIMARY KEY, install TEXT NOT NULL, build TEXT "
               "NOT NULL,"
               " platform TEXT NOT NULL, received BIGINT NOT NULL, body ") +
           blobType + " NOT NULL);";
}

} // namespace collect
