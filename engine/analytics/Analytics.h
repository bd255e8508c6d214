// The analytics sinks: one per analytics service the game reports to. Each event is a name with a
// JSON object of arguments; every sink appends it as one JSON line {"service":S,"event":E,"args":A}
// to the analytics log in the data directory (when one is set) and records it to the trace as
// {"kind":"analytics","service":S,"event":E,"args":A}. Nothing goes over the network. The log stays
// open and buffered, flushed at the end of each frame and when closed; at 1 MB it is renamed to
// "analytics.log.1" (replacing the older one) and a fresh log begins, so two files at most are kept.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Send(std::string_view service, std::string_view event, const nlohmann::json& args) = 0;
};

// The log-file and trace sink described above.
class RecordingAnalyticsSink : public AnalyticsSink {
public:
    void Send(std::string_view service, std::string_view event, const nlohmann::json& args) override;
};

class Analytics {
public:
    // Service names.
    static constexpr const char* kStandard = "standard";           // the standard game-events facility
    static constexpr const char* kGameAnalytics = "gameanalytics"; // progression events
    static constexpr const char* kSocial = "social";               // application activations

    static void Send(std::string_view service, std::string_view event,
                     const nlohmann::json& args = nlohmann::json::object());

    // The directory whose "analytics.log" receives the JSON lines; empty: no file.
    static void SetLogDirectory(const std::string& directory);
    static std::string logPath();
    // Writes the buffered lines of the analytics log to the file.
    static void Flush();
    // The size at which the log is rotated.
    static constexpr long kRotateBytes = 1L << 20;

    // Replaces the sink of one service (tests, a platform SDK); null restores the recording sink.
    static void SetSink(std::string_view service, AnalyticsSink* sink);
    // One more receiver of every event of every service, after its sink (the telemetry client):
    // it sees the events as sent and writes nothing to the log or the trace. Null removes it.
    static void SetObserver(AnalyticsSink* observer);
    static void Reset();
};

} // namespace engine
