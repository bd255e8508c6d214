/*
 * Opens the SQLite key-value store kept in a given directory, or none when the path is empty, and
 * supplies the default directory.
 */
#include "app/session/NativeStore.h"

#include "engine/store/DataDirectory.h"
#include "engine/store/sqlite/SqliteStore.h"

std::unique_ptr<engine::KeyValueStore> OpenNativeStore(const std::string& dataDir) {
    if (dataDir.empty()) return nullptr;
    return std::make_unique<engine::SqliteStore>(dataDir);
}

std::string DefaultNativeDataDir() {
    return engine::DefaultDataDirectory();
}
