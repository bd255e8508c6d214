/*
 * Routes an event to the sink registered for its service, or to one shared recording sink when
 * there is none, and then hands the same event to the observer if one is set. The recording sink
 * writes the trace first, then appends a line to the log, opening and rotating the file as needed.
 * Sinks, observer, directory and open file live in one static state object, so a setting made
 * through any entry point affects the next event.
 */
#include "engine/analytics/Analytics.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {
namespace {

struct FileCloser {
    // std::unique_ptr calls its deleter only for a non-null pointer, so fclose is not handed null
    // here.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct AnalyticsState {
    std::string directory;
    // The sinks are borrowed, not owned: they must outlive their registration. std::less<> allows
    // lookup by string_view without building a string.
    std::map<std::string, AnalyticsSink*, std::less<>> sinks;
    AnalyticsSink* observer = nullptr;
    bool warned = false;
    std::unique_ptr<std::FILE, FileCloser> file; // the open log, if any
    long size = 0;                               // its length in bytes
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

RecordingAnalyticsSink& DefaultSink() {
    static RecordingAnalyticsSink sink;
    return sink;
}

// The open log, opened (appending) on first use; null when it cannot be written (warned once).
std::FILE* OpenLog(AnalyticsState& state, const std::string& path) {
    // An open file wins over the path given, so a change of directory must close it first, as
    // SetLogDirectory does.
    if (state.file) return state.file.get();
    state.file.reset(std::fopen(path.c_str(), "ab"));
    if (!state.file) {
        if (!state.warned) Log::Warn("analytics log " + path + " cannot be written");
        state.warned = true;
        return nullptr;
    }
    // setvbuf has to come before any other operation on the stream.
    std::setvbuf(state.file.get(), nullptr, _IOFBF, 1 << 16);
    // The starting position of an append stream is implementation-defined, so seek before asking
    // for the length of an existing log.
    std::fseek(state.file.get(), 0, SEEK_END);
    state.size = std::ftell(state.file.get());
    return state.file.get();
}

// A log that a line would take past the limit is set aside as ".1" and a fresh one begins.
void RotateIfFull(AnalyticsState& state, const std::string& path, size_t incoming) {
    // With a limit of 1048576 and 1048500 bytes held, a 76-byte line still fits and a 77-byte line
    // rotates. An empty log is not rotated, so an oversized line goes whole into a fresh file.
    if (state.size <= 0 || state.size + static_cast<long>(incoming) <= Analytics::kRotateBytes) return;
    // Close before renaming, which writes out the buffer and makes the next OpenLog open the
    // original path anew.
    state.file.reset();
    std::error_code ec;
    std::filesystem::rename(path, path + ".1", ec); // on failure the log goes on growing
}

} // namespace

void RecordingAnalyticsSink::Send(std::string_view service, std::string_view event,
                                  const nlohmann::json& args) {
    const nlohmann::json fields = {{"service", service}, {"event", event}, {"args", args}};
    Trace::Write("analytics", fields);
    const std::string path = Analytics::logPath();
    if (path.empty()) return;
    AnalyticsState& state = State();
    const std::string line = fields.dump() + "\n";
    if (OpenLog(state, path)) RotateIfFull(state, path, line.size());
    // Reopens the log after a rotation; otherwise this returns the handle already open.
    std::FILE* file = OpenLog(state, path);
    if (!file) return;
    std::fwrite(line.data(), 1, line.size(), file);
    // Counts bytes still in the buffer too, so the rotation check needs no flush.
    state.size += static_cast<long>(line.size());
}

void Analytics::Flush() {
    if (std::FILE* file = State().file.get()) std::fflush(file);
}

void Analytics::Send(std::string_view service, std::string_view event, const nlohmann::json& args) {
    AnalyticsState& state = State();
    auto it = state.sinks.find(service);
    AnalyticsSink& sink = it != state.sinks.end() ? *it->second : DefaultSink();
    sink.Send(service, event, args);
    if (state.observer) state.observer->Send(service, event, args);
}

void Analytics::SetObserver(AnalyticsSink* observer) {
    State().observer = observer;
}

void Analytics::SetLogDirectory(const std::string& directory) {
    State().file.reset();
    State().directory = directory;
    // A new directory gets its own warning if its log cannot be opened.
    State().warned = false;
}

std::string Analytics::logPath() {
    const std::string& dir = State().directory;
    if (dir.empty()) return {};
    return dir.back() == '/' ? dir + "analytics.log" : dir + "/analytics.log";
}

void Analytics::SetSink(std::string_view service, AnalyticsSink* sink) {
    AnalyticsState& state = State();
    if (sink)
        state.sinks[std::string(service)] = sink;
    else if (auto it = state.sinks.find(service); it != state.sinks.end())
        state.sinks.erase(it);
}

void Analytics::Reset() {
    // Assigning a fresh state also closes the log and forgets the directory, sinks and observer.
    State() = AnalyticsState{};
}

} // namespace engine
