/*
 * Fans each log line out to the attached sinks in the order they were added, then to one optional
 * observer. The sinks and the observer live in a single shared state that the static Log functions
 * reach through State(). The stderr and file sinks buffer what they get, so lines reach their
 * destination at a Flush, when the sink ends or, for the file, when its buffer fills.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace engine {
namespace {

struct LogState {
    // Not owned: a sink must be removed before it is destroyed, or the next write calls through a
    // dangling pointer.
    std::vector<LogSink*> sinks;
    std::function<void(std::string_view)> observer;
};

// Built on first use, so logging works even from another file's static initialisation.
LogState& State() {
    static LogState state;
    return state;
}

const char* AnsiFor(std::string_view colour) {
    if (colour == "red") return "\033[31m";
    if (colour == "green") return "\033[32m";
    if (colour == "yellow") return "\033[33m";
    if (colour == "blue") return "\033[34m";
    if (colour == "purple" || colour == "magenta") return "\033[35m";
    if (colour == "cyan") return "\033[36m";
    if (colour == "white") return "\033[97m";
    if (colour == "orange") return "\033[38;5;208m";
    // An unknown colour name gives the reset code, so its text shows in the default colour.
    return "\033[0m";
}

} // namespace

std::string ColourTagsToAnsi(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    size_t i = 0;
    while (i < line.size()) {
        if (line.compare(i, 7, "<color=") == 0) {
            size_t end = line.find('>', i);
            // A tag with no closing '>' is not a tag: it falls through and is copied as plain
            // text.
            if (end != std::string_view::npos) {
                std::string_view colour = line.substr(i + 7, end - i - 7);
                // Strips one character from each end: 'cyan' in quotes is 6 long, so 4 are kept
                // from index 1. A lone quote becomes an empty name.
                if (!colour.empty() && (colour.front() == '\'' || colour.front() == '"'))
                    colour = colour.substr(1, colour.size() >= 2 ? colour.size() - 2 : 0);
                out += AnsiFor(colour);
                i = end + 1;
                continue;
            }
        }
        if (line.compare(i, 8, "</color>") == 0) {
            out += "\033[0m";
            i += 8;
            continue;
        }
        out += line[i++];
    }
    return out;
}

StderrSink::StderrSink() : terminal_(isatty(2) != 0) {}

StderrSink::~StderrSink() {
    Flush();
}

void StderrSink::Write(std::string_view line) {
    if (terminal_)
        pending_ += ColourTagsToAnsi(line);
    else
        pending_ += line;
    pending_ += '\n';
}

void StderrSink::Flush() {
    if (pending_.empty()) return;
    std::fwrite(pending_.data(), 1, pending_.size(), stderr);
    pending_.clear();
}

// Mode "wb" empties an existing file. The 64 KiB buffer has to be set before anything is written
// to the stream.
FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (file_) std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

FileSink::~FileSink() {
    Close();
}

// Reads errno before fclose can change it, and keeps only the first reason. The null file_ turns
// later writes and flushes into no-ops.
void FileSink::Fail() {
    if (failure_.empty()) failure_ = errno != 0 ? std::strerror(errno) : "write error";
    std::fclose(file_);
    file_ = nullptr;
}

void FileSink::Write(std::string_view line) {
    if (!file_) return;
    // Cleared so that Fail does not report an error left over from an earlier, unrelated call.
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF)
        Fail();
}

void FileSink::Flush() {
    errno = 0;
    if (file_ && std::fflush(file_) != 0) Fail();
}

bool FileSink::Close() {
    if (file_) {
        errno = 0;
        // Closing writes out what is still buffered, so a full disk may first show here.
        if (std::fclose(file_) != 0 && failure_.empty())
            failure_ = errno != 0 ? std::strerror(errno) : "write error";
        file_ = nullptr;
    }
    return failure_.empty();
}

void Log::Write(std::string_view line) {
    LogState& s = State();
    // Walks the live list, so a sink must not add or remove sinks from inside its Write.
    for (LogSink* sink : s.sinks)
        sink->Write(line);
    if (s.observer) s.observer(line);
}

void Log::Engine(std::string_view message) {
    Write(std::string("[engine] ") + std::string(message));
}

void Log::Machine(std::string_view message) {
    const std::string line = "[engine] " + std::string(message);
    for (LogSink* sink : State().sinks)
        sink->Write(line);
}

void Log::Warn(std::string_view message) {
    Write(std::string("[engine] warning: ") + std::string(message));
}

void Log::Flush() {
    for (LogSink* sink : State().sinks)
        sink->Flush();
}

void Log::AddSink(LogSink* sink) {
    State().sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    auto& sinks = State().sinks;
    // Removes every entry of this sink; one that was never added is ignored.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetObserver(std::function<void(std::string_view)> observer) {
    State().observer = std::move(observer);
}

void Log::Reset() {
    State() = LogState{};
}

} // namespace engine
