/*
 * Passes work from many callers to one thread through a locked deque, and passes the store's
 * result or exception back through each job's promise.
 */
#include "app/collect/Writer.h"

namespace collect {

// The thread is the last member, so the lock, queue and flag that Run uses exist before it starts.
Writer::Writer(CollectStore& store) : store_(store), thread_([this] { Run(); }) {}

Writer::~Writer() {
    {
        std::lock_guard lock(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::future<Stored> Writer::Add(Batch batch, int64_t receivedMs) {
    return Queue(std::move(batch), receivedMs);
}

std::future<Stored> Writer::Add(Crash crash, int64_t receivedMs) {
    return Queue(std::move(crash), receivedMs);
}

std::future<Stored> Writer::Queue(std::variant<Batch, Crash> item, int64_t receivedMs) {
    Job job{std::move(item), receivedMs, {}};
    // The future is taken before the job, promise included, moves into the queue.
    std::future<Stored> future = job.done.get_future();
    {
        std::lock_guard lock(lock_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return future;
}

void Writer::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(lock_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The lock is already released here, so callers can queue while the store works.
        try {
            if (const Batch* batch = std::get_if<Batch>(&job.item))
                job.done.set_value(store_.AddBatch(*batch, job.receivedMs));
            else
                job.done.set_value(store_.AddCrash(std::get<Crash>(job.item), job.receivedMs));
        } catch (...) {
            // Catching here keeps one failed job from ending the thread.
            job.done.set_exception(std::current_exception());
        }
    }
}

} // namespace collect
