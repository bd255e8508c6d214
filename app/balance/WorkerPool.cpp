/*
 * Plays jobs either in a plain loop in this process or through forked workers, each joined to the
 * parent by two pipes. The parent writes a job index as a line of text; the worker runs that job
 * and answers with one JSON line a row and a closing "done", which earns it the next index. A
 * worker has at most one job at a time. Closing its job pipe tells it to exit, and the end of its
 * result pipe tells the parent that it is gone.
 */
#include "app/balance/WorkerPool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "app/balance/Results.h"

namespace balance {

namespace {

// write may take only part of the text, so the loop continues from what was accepted and retries
// when a signal interrupts it.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads lines from fd into buffer; returns false at end of file or on an error.
bool ReadSome(int fd, std::string& buffer) {
    // One successful read is enough: it may bring half a line or several, and the callers search
    // the buffer for newlines themselves.
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<size_t>(n));
        return true;
    }
}

// The worker's side: job indexes in, rows and "done" out, until the parent closes its pipe.
[[noreturn]] void Work(int in, int out, const std::vector<Job>& jobs, const PlaySettings& settings) {
    std::string buffer;
    for (;;) {
        size_t newline;
        // _exit skips the exit handlers and stdio buffers inherited from the parent, which are the
        // parent's to run and flush.
        while ((newline = buffer.find('\n')) == std::string::npos)
            if (!ReadSome(in, buffer)) _exit(0);
        const size_t index = std::stoul(buffer.substr(0, newline));
        buffer.erase(0, newline + 1);
        std::string reply;
        // dump() without indentation escapes line breaks inside strings, so a row is exactly one
        // line, and the bare word done can't be mistaken for JSON.
        for (const GameRow& row : RunJob(jobs[index], settings))
            reply += RowJson(row).dump() + "\n";
        reply += "done\n";
        if (!WriteAll(out, reply)) _exit(1);
    }
}

// The parent's record of one worker. A descriptor of -1 is closed or was never opened, and an
// entry whose process did not start keeps pid -1 and is passed over.
struct Worker {
    pid_t pid = -1;
    int jobs = -1;    // parent writes job indexes here
    int results = -1; // and reads rows here
    std::string buffer;
    long current = -1; // the job it is playing
    // Rows wait here until "done" arrives, so a job cut short leaves no partial rows in the
    // result.
    std::vector<GameRow> rows;
};

} // namespace

BatchResult RunBatch(const std::vector<Job>& jobs, int workers, const PlaySettings& settings,
                     const std::function<void(size_t, size_t)>& progress) {
    BatchResult result;
    // Sized up front so that each job's rows land at its own index, whichever worker finishes
    // first.
    result.rows.resize(jobs.size());
    size_t done = 0;
    if (workers <= 1 || jobs.size() <= 1) {
        for (size_t i = 0; i < jobs.size(); ++i) {
            result.rows[i] = RunJob(jobs[i], settings);
            if (progress) progress(++done, jobs.size());
        }
        return result;
    }

    // No more workers than jobs: 8 workers for 3 jobs start 3 processes.
    std::vector<Worker> pool(
        static_cast<size_t>(std::min<size_t>(static_cast<size_t>(workers), jobs.size())));
    std::fflush(nullptr); // nothing buffered is written twice by the children
    for (Worker& w : pool) {
        int toWorker[2], fromWorker[2];
        if (pipe(toWorker) != 0 || pipe(fromWorker) != 0) {
            result.failures.push_back("cannot create a pipe for a worker");
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(toWorker[1]);
            close(fromWorker[0]);
            // A reader sees end of file only when every copy of the write end is closed. A copy
            // kept here would leave an earlier worker waiting after the parent closed its pipe.
            for (const Worker& other : pool) { // the other workers' pipes are not this one's
                if (other.jobs >= 0) close(other.jobs);
                if (other.results >= 0) close(other.results);
            }
            Work(toWorker[0], fromWorker[1], jobs, settings);
        }
        // The parent must drop its copy of the worker's write end, or the worker's death would
        // never show as end of file.
        close(toWorker[0]);
        close(fromWorker[1]);
        if (pid < 0) {
            close(toWorker[1]);
            close(fromWorker[0]);
            result.failures.push_back("cannot start a worker process");
            break;
        }
        w.pid = pid;
        w.jobs = toWorker[1];
        w.results = fromWorker[0];
    }

    size_t next = 0;
    auto give = [&](Worker& w) {
        // next advances only once the index is written. With 3 jobs and 2 workers, 0 and 1 go out
        // first, 2 goes to whoever finishes first, and later calls close the pipe.
        if (next < jobs.size() && WriteAll(w.jobs, std::to_string(next) + "\n")) {
            w.current = static_cast<long>(next++);
        } else {
            w.current = -1;
            if (w.jobs >= 0) close(w.jobs);
            w.jobs = -1;
        }
    };
    for (Worker& w : pool)
        if (w.pid > 0) give(w);

    for (;;) {
        std::vector<pollfd> fds;
        std::vector<Worker*> owners;
        for (Worker& w : pool)
            if (w.results >= 0) {
                fds.push_back({w.results, POLLIN, 0});
                owners.push_back(&w);
            }
        if (fds.empty()) break;
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            result.failures.push_back("waiting for the workers failed");
            break;
        }
        for (size_t i = 0; i < fds.size(); ++i) {
            // A hang-up can arrive with rows still in the pipe, so it is handled by reading on
            // until read reports the end.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *owners[i];
            if (!ReadSome(w.results, w.buffer)) {
                // An idle worker has current at -1, so its normal exit is not recorded as a
                // failure. A lost job is not played again and its row list stays empty.
                if (w.current >= 0)
                    result.failures.push_back("a worker died playing job " + std::to_string(w.current) +
                                              ": " + JobLine(jobs[static_cast<size_t>(w.current)]));
                close(w.results);
                w.results = -1;
                if (w.jobs >= 0) close(w.jobs);
                w.jobs = -1;
                continue;
            }
            size_t newline;
            while ((newline = w.buffer.find('\n')) != std::string::npos) {
                const std::string line = w.buffer.substr(0, newline);
                w.buffer.erase(0, newline + 1);
                if (line == "done") {
                    if (w.current >= 0) result.rows[static_cast<size_t>(w.current)] = std::move(w.rows);
                    // A moved-from vector has no guaranteed content, so it is emptied before the
                    // next job's rows.
                    w.rows.clear();
                    if (progress) progress(++done, jobs.size());
                    give(w);
                } else {
                    w.rows.push_back(RowFromJson(nlohmann::json::parse(line, nullptr, false)));
                }
            }
        }
    }
    // Collects the exit status of each started child so that none remains as a zombie.
    for (Worker& w : pool)
        if (w.pid > 0) {
            int status = 0;
            waitpid(w.pid, &status, 0);
        }
    // Jobs no worker was left to play.
    for (; next < jobs.size(); ++next)
        result.failures.push_back("no worker was left for job " + std::to_string(next));
    return result;
}

} // namespace balance
