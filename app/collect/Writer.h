// The collector's one writer: a thread that takes accepted batches and crashes from the request
// threads in the order they came and adds each to the store in its own transaction. A request
// waits on its future and answers when its batch is committed (or failed).
#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <variant>

#include "app/collect/CollectStore.h"

namespace collect {

class Writer {
public:
    explicit Writer(CollectStore& store);
    ~Writer(); // finishes what was queued

    std::future<Stored> Add(Batch batch, int64_t receivedMs);
    std::future<Stored> Add(Crash crash, int64_t receivedMs);

private:
    struct Job {
        std::variant<Batch, Crash> item;
        int64_t receivedMs = 0;
        std::promise<Stored> done;
    };
    std::future<Stored> Queue(std::variant<Batch, Crash> item, int64_t receivedMs);
    void Run();

    CollectStore& store_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace collect
