#include "engine/analytics/Analytics.h"

#include <cstdio>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/headless/Trace.h"

namespace engine {
namespace {

struct AnalyticsState {
    std::string directory;
    std::map<std::string, AnalyticsSink*, std::less<>> sinks;
    bool warned = false;
};

AnalyticsState& State() {
    static AnalyticsState state;
    return state;
}

RecordingAnalyticsSink& DefaultSink() {
    static RecordingAnalyticsSink sink;
    return sink;
}

} // namespace

void RecordingAnalyticsSink::Send(std::string_view service, std::string_view event,
                                  const nlohmann::json& args) {
    const nlohmann::json fields = {{"service", service}, {"event", event}, {"args", args}};
    Trace::Write("analytics", fields);
    const std::string path = Analytics::logPath();
    if (path.empty()) return;
    // Appended line by line and closed at once, so a crash loses nothing already reported.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) {
        AnalyticsState& state = State();
        if (!state.warned) Log::Warn("analytics log " + path + " cannot be written");
        state.warned = true;
        return;
    }
    const std::string line = fields.dump() + "\n";
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

void Analytics::Send(std::string_view service, std::string_view event, const nlohmann::json& args) {
    AnalyticsState& state = State();
    auto it = state.sinks.find(service);
    AnalyticsSink& sink = it != state.sinks.end() ? *it->second : DefaultSink();
    sink.Send(service, event, args);
}

void Analytics::SetLogDirectory(const std::string& directory) {
    State().directory = directory;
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
    State() = AnalyticsState{};
}

} // namespace engine
