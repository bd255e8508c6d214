/*
 * Chooses the store by the form of `db`: a PostgreSQL URL opens PostgresCollectStore, anything
 * else is an SQLite path.
 */
#include "app/collect/CollectStore.h"
#include "app/collect/PostgresCollectStore.h"
#include "app/collect/SqliteCollectStore.h"

namespace collect {

std::unique_ptr<CollectStore> OpenStore(const std::string& db) {
    if (IsPostgresUrl(db)) return std::make_unique<PostgresCollectStore>(db);
    return std::make_unique<SqliteCollectStore>(db);
}

} // namespace collect
