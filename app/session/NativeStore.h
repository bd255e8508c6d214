// The store of the native builds (headless and desktop): SQLite in the data directory.
#pragma once

#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"

// Null when dataDir is empty (no place is known; the session keeps the store in memory).
std::unique_ptr<engine::KeyValueStore> OpenNativeStore(const std::string& dataDir);
// $XDG_DATA_HOME/tetherblade, else ~/.local/share/tetherblade; empty when neither is known.
std::string DefaultNativeDataDir();
