/*
 * Two counters under one mutex tie callers to the sync thread: Request() raises requested_, and
 * Run() syncs with the mutex released, then raises covered_ to the count it had seen. Flush()
 * sleeps until covered_ reaches the requests present on entry. The destructor joins only after
 * Run() has drained the rest.
 */
#include "engine/store/sqlite/WalSyncer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace engine {

WalSyncer::WalSyncer(std::string logPath) : path_(std::move(logPath)) {}

WalSyncer::~WalSyncer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void WalSyncer::Request() {
    {
        std::lock_guard lock(mutex_);
        ++requested_;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void WalSyncer::Flush() {
    std::unique_lock lock(mutex_);
    const uint64_t target = requested_;
    done_.wait(lock, [&] { return covered_ >= target; });
}

int WalSyncer::syncs() const {
    std::lock_guard lock(mutex_);
    return syncs_;
}

std::string WalSyncer::TakeFailure() {
    std::lock_guard lock(mutex_);
    return std::exchange(failure_, std::string());
}

void WalSyncer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || covered_ < requested_; });
        if (covered_ == requested_) return; // stopping with nothing left to do
        // Fixed before the sync starts: if requested_ is 5 here and reaches 7 meanwhile, covered_
        // becomes 5 and the loop runs again.
        const uint64_t target = requested_;
        lock.unlock();
        // The log is opened for each sync: the store may reset or replace it between commits.
        std::string failure;
        const int fd = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            if (errno != ENOENT) failure = std::strerror(errno); // no log: nothing waits in one
        } else {
            if (::fdatasync(fd) != 0) failure = std::strerror(errno);
            ::close(fd);
        }
        lock.lock();
        if (fd >= 0 && failure.empty()) ++syncs_;
        if (!failure.empty()) failure_ = failure;
        // A failed attempt counts as covered too, so Flush() cannot wait forever; only failure_
        // tells the difference.
        covered_ = target;
        done_.notify_all();
    }
}

} // namespace engine
