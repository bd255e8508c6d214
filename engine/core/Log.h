// The debug log: whole lines, written in order to every attached sink. Game lines are written
// exactly as given; the engine's own diagnostics go through Engine()/Warn() with the "[engine] "
// prefix so that they can never be mistaken for, or change, a game line.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(std::string_view line) = 0;
    // Hands buffered lines on (called at the end of each frame).
    virtual void Flush() {}
};

// Standard error, a write per frame: the frame's lines wait in a buffer until the end of the
// frame (and the sink's end). Colour tags ("<color='cyan'>x</color>") become terminal colours when
// standard error is a terminal and stay raw otherwise.
class StderrSink : public LogSink {
public:
    StderrSink();
    ~StderrSink() override;
    void Write(std::string_view line) override;
    void Flush() override;

private:
    bool terminal_ = false;
    std::string pending_;
};

// Appends each line to a file through a buffer, flushed at the end of each frame and when closed:
// the file costs a write per frame, not per line. When writing fails (a full disk) it says why in
// failure() and writes nothing more.
class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    bool ok() const { return file_ != nullptr; }
    void Write(std::string_view line) override;
    void Flush() override;
    // Flushes and closes the file; false (and failure()) when anything could not be written.
    bool Close();
    const std::string& failure() const { return failure_; }

private:
    void Fail();

    std::FILE* file_ = nullptr;
    std::string failure_;
};

// Keeps every line in memory: what tests read.
class CaptureSink : public LogSink {
public:
    void Write(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

class Log {
public:
    // A game line, exactly as given.
    static void Write(std::string_view line);
    // An engine diagnostic: "[engine] " + message.
    static void Engine(std::string_view message);
    // An engine warning: "[engine] warning: " + message.
    static void Warn(std::string_view message);
    // A note about the machine the run is on (its GL driver, its frame rate): "[engine] " + message
    // to the sinks only, never to the observer, so that the run's trace is the same on whatever
    // machine drew it (a replay of the run draws nothing).
    static void Machine(std::string_view message);

    // Flushes every sink.
    static void Flush();

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // Called for every line after the sinks; the run session traces lines through it.
    static void SetObserver(std::function<void(std::string_view)> observer);
    // No sink and no observer (the engine scope's reset).
    static void Reset();
};

// Turns "<color='x'>..</color>" tags into ANSI escapes (used by the terminal sink).
std::string ColourTagsToAnsi(std::string_view line);

} // namespace engine
