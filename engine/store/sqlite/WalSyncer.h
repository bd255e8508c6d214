// Makes a store's write-ahead log durable off the frame thread. The store commits into the log
// (the data is with the operating system when the commit returns, so it survives the process being
// killed) and asks for a sync; a thread of its own then flushes the log file to the disk, one sync
// covering every commit asked for before it started. The thread starts with the first request and
// finishes what was asked for before the syncer goes away.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class WalSyncer {
public:
    explicit WalSyncer(std::string logPath);
    ~WalSyncer();
    WalSyncer(const WalSyncer&) = delete;
    WalSyncer& operator=(const WalSyncer&) = delete;

    // Everything committed before this call reaches the disk soon after.
    void Request();
    // Waits until every sync asked for so far is done.
    void Flush();
    // Syncs made so far.
    int syncs() const;
    // Why the last sync failed, once: empty when none failed since the last call.
    std::string TakeFailure();

private:
    void Run();

    const std::string path_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    uint64_t requested_ = 0; // requests so far
    uint64_t covered_ = 0;   // requests the finished syncs covered
    int syncs_ = 0;
    std::string failure_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace engine
