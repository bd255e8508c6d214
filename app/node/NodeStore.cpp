// The node build keeps no store in a directory (the web build's store is the page's storage):
// every run's store is in memory.
#include "app/session/NativeStore.h"

std::unique_ptr<engine::KeyValueStore> OpenNativeStore(const std::string&) {
    return nullptr;
}

std::string DefaultNativeDataDir() {
    return "";
}
