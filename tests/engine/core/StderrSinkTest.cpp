// Standard error gets a frame's lines in one write when the frame ends, in order, and whatever is
// still waiting when the sink goes.
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"

namespace {

// Points file descriptor 2 at a temporary file for the test's lifetime and reads back what came.
class StderrToFile {
public:
    StderrToFile() {
        std::fflush(stderr);
        saved_ = dup(2);
        char name[] = "/tmp/tetherblade-stderr-XXXXXX";
        fd_ = mkstemp(name);
        unlink(name);
        dup2(fd_, 2);
    }
    ~StderrToFile() {
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        close(fd_);
    }
    std::string Written() const {
        std::fflush(stderr);
        std::string text;
        char buffer[256];
        for (off_t at = 0;;) {
            const ssize_t n = pread(fd_, buffer, sizeof buffer, at);
            if (n <= 0) return text;
            text.append(buffer, static_cast<size_t>(n));
            at += n;
        }
    }

private:
    int saved_ = -1;
    int fd_ = -1;
};

TEST(StderrSink, WritesTheFramesLinesWhenTheFrameEndsAndWhenItGoes) {
    StderrToFile captured;
    {
        engine::StderrSink sink; // not a terminal: colour tags stay as they are
        sink.Write("first");
        sink.Write("<color='cyan'>second</color>");
        EXPECT_EQ(captured.Written(), "");
        sink.Flush();
        EXPECT_EQ(captured.Written(), "first\n<color='cyan'>second</color>\n");
        sink.Flush(); // nothing new: nothing written again
        sink.Write("last");
    }
    EXPECT_EQ(captured.Written(), "first\n<color='cyan'>second</color>\nlast\n");
}

} // namespace
