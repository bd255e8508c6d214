// A writer killed with SIGKILL at varying moments: every write it acknowledged (each write on its
// own, or each batch once committed) is in the file and the file opens cleanly.
#include "engine/core/Log.h"
#include "engine/store/sqlite/SqliteStore.h"
#include "tests/engine/store/TempDirectory.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

// Reads one acknowledged value; false at end of stream.
bool ReadAck(int fd, int32_t& value) {
    char* out = reinterpret_cast<char*>(&value);
    size_t got = 0;
    while (got < sizeof value) {
        ssize_t n = read(fd, out + got, sizeof value - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// The child: counts on from the stored value, acknowledging each write once SetInt has returned.
[[noreturn]] void Writer(const std::string& dir, int ackFd) {
    SqliteStore store(dir);
    for (int32_t i = store.GetInt("k", 0) + 1; i < 1000000; ++i) {
        store.SetInt("k", i);
        if (!store.IsSaved() || write(ackFd, &i, sizeof i) != sizeof i) _exit(1);
    }
    _exit(0);
}

constexpr int32_t kBatchSize = 5;

// The child in frames: each frame writes kBatchSize values as one batch and acknowledges the last of
// them once the commit has returned.
[[noreturn]] void BatchWriter(const std::string& dir, int ackFd) {
    SqliteStore store(dir);
    for (int32_t i = store.GetInt("k", 0) + 1; i < 1000000;) {
        store.BeginBatch();
        for (int32_t n = 0; n < kBatchSize; ++n, ++i)
            store.SetInt("k", i);
        store.Commit();
        const int32_t last = i - 1;
        if (!store.IsSaved() || write(ackFd, &last, sizeof last) != sizeof last) _exit(1);
    }
    _exit(0);
}

struct Killed {
    bool signalled = false;         // the writer was still writing when it was killed
    int32_t last = 0;               // the last value it acknowledged
    int32_t stored = 0;             // what the file holds after
    std::vector<std::string> lines; // logged while reopening
};

// Runs writer in a child, kills it after `wanted` acknowledgements and a pause, and reopens the file.
Killed KillAndReopen(const std::string& dir, void (*writer)(const std::string&, int), int wanted,
                     useconds_t pause) {
    Killed result;
    int fds[2];
    if (pipe(fds) != 0) return result;
    pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {
        close(fds[0]);
        writer(dir, fds[1]);
    }
    close(fds[1]);
    int32_t value = 0;
    for (int got = 0; got < wanted && ReadAck(fds[0], value); ++got)
        result.last = value;
    if (pause > 0) usleep(pause);
    kill(child, SIGKILL);
    while (ReadAck(fds[0], value))
        result.last = value; // acknowledgements sent before the kill
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    result.signalled = WIFSIGNALED(status);

    CaptureSink capture;
    Log::AddSink(&capture);
    {
        SqliteStore store(dir);
        result.stored = store.GetInt("k", -1);
    }
    Log::RemoveSink(&capture);
    result.lines = capture.lines;
    return result;
}

TEST(SqliteStoreCrash, KilledWriterLosesNoAcknowledgedWrite) {
    testing::TempDirectory dir;
    for (int round = 0; round < 25; ++round) {
        // Kill after a varying number of acknowledgements and a varying extra pause.
        const Killed k = KillAndReopen(dir.path(), &Writer, 1 + (round * 7) % 12,
                                       round % 3 != 0 ? static_cast<useconds_t>((round * 173) % 900) : 0);
        ASSERT_TRUE(k.signalled) << "round " << round << ": the writer stopped by itself";
        ASSERT_GT(k.last, 0) << "round " << round;
        EXPECT_TRUE(k.lines.empty()) << "round " << round << ": " << k.lines.front();
        // At most the one write that was under way when the kill came may be there unacknowledged.
        EXPECT_GE(k.stored, k.last) << "round " << round;
        EXPECT_LE(k.stored, k.last + 1) << "round " << round;
    }
}

TEST(SqliteStoreCrash, KilledBatchWriterLosesNoCommittedBatch) {
    testing::TempDirectory dir;
    for (int round = 0; round < 15; ++round) {
        const Killed k = KillAndReopen(dir.path(), &BatchWriter, 1 + (round * 5) % 9,
                                       round % 2 != 0 ? static_cast<useconds_t>((round * 211) % 900) : 0);
        ASSERT_TRUE(k.signalled) << "round " << round;
        EXPECT_TRUE(k.lines.empty()) << "round " << round << ": " << k.lines.front();
        // A batch is all or nothing: the file ends on a batch's last value, at most one batch ahead.
        EXPECT_EQ(k.stored % kBatchSize, 0) << "round " << round;
        EXPECT_GE(k.stored, k.last) << "round " << round;
        EXPECT_LE(k.stored, k.last + kBatchSize) << "round " << round;
    }
}

} // namespace
} // namespace engine
