// A writer killed with SIGKILL at varying moments: every write it acknowledged (each write on its
// own, or each batch once committed) is in the file and the file opens cleanly.
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "tests/engine/store/TempDirectory.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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

TEST(SqliteStoreCrash, KilledWriterLosesNoAcknowledgedWrite) {
    testing::TempDirectory dir;
    for (int round = 0; round < 25; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Writer(dir.path(), fds[1]);
        }
        close(fds[1]);

        // Kill after a varying number of acknowledgements and a varying extra pause.
        const int wanted = 1 + (round * 7) % 12;
        int32_t last = 0;
        int32_t value = 0;
        for (int got = 0; got < wanted && ReadAck(fds[0], value); ++got)
            last = value;
        if (round % 3 != 0) usleep(static_cast<useconds_t>((round * 173) % 900));
        kill(child, SIGKILL);
        while (ReadAck(fds[0], value))
            last = value; // acknowledgements sent before the kill
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped by itself";
        ASSERT_GT(last, 0) << "round " << round;

        CaptureSink capture;
        Log::AddSink(&capture);
        int32_t stored = 0;
        {
            SqliteStore store(dir.path());
            stored = store.GetInt("k", -1);
        }
        Log::RemoveSink(&capture);
        EXPECT_TRUE(capture.lines.empty()) << "round " << round << ": " << capture.lines.front();
        // At most the one write that was under way when the kill came may be there unacknowledged.
        EXPECT_GE(stored, last) << "round " << round;
        EXPECT_LE(stored, last + 1) << "round " << round;
    }
}

TEST(SqliteStoreCrash, KilledBatchWriterLosesNoCommittedBatch) {
    testing::TempDirectory dir;
    for (int round = 0; round < 15; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            BatchWriter(dir.path(), fds[1]);
        }
        close(fds[1]);
        const int wanted = 1 + (round * 5) % 9;
        int32_t last = 0;
        int32_t value = 0;
        for (int got = 0; got < wanted && ReadAck(fds[0], value); ++got)
            last = value;
        if (round % 2 != 0) usleep(static_cast<useconds_t>((round * 211) % 900));
        kill(child, SIGKILL);
        while (ReadAck(fds[0], value))
            last = value;
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

        CaptureSink capture;
        Log::AddSink(&capture);
        int32_t stored = 0;
        {
            SqliteStore store(dir.path());
            stored = store.GetInt("k", -1);
        }
        Log::RemoveSink(&capture);
        EXPECT_TRUE(capture.lines.empty()) << "round " << round << ": " << capture.lines.front();
        // A batch is all or nothing: the file ends on a batch's last value, at most one batch ahead.
        EXPECT_EQ(stored % kBatchSize, 0) << "round " << round;
        EXPECT_GE(stored, last) << "round " << round;
        EXPECT_LE(stored, last + kBatchSize) << "round " << round;
    }
}

} // namespace
} // namespace engine
