// What the collector receives: a batch of one install's analytics events (an envelope line, then
// one JSON line an event) and a crash recording with its log tail; the checks that turn a request
// body into one of them or into the 4xx that rejects it whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace collect {

inline constexpr int kSchema = 1;
inline constexpr size_t kMaxBodyBytes = 1 << 20; // after gunzip
inline constexpr size_t kMaxEvents = 5000;

struct Envelope {
    std::string batch, install, session, build, platform, locale;
    double sent = 0.0;
    int64_t dropped = 0;
};

struct Event {
    std::string service, event;
    std::string args; // the event's arguments as compact JSON (an object or an array)
    double t = 0.0;   // seconds since the session started
};

struct Batch {
    Envelope envelope;
    std::vector<Event> events;
};

struct Crash {
    std::string id, install, build, platform;
    std::string body; // the recording, "--- log tail", the log's last lines
};

// A request turned away: its HTTP status and why (sent back as {"error":why}).
struct Rejection {
    int status = 400;
    std::string why;
};

// Ids: 1-64 characters of [A-Za-z0-9_-].
bool IsId(std::string_view text);
// Build ids: 1-128 characters of [A-Za-z0-9._+-].
bool IsBuildId(std::string_view text);

// The body of POST /v1/events (already gunzipped and within kMaxBodyBytes).
std::variant<Batch, Rejection> ParseBatch(std::string_view body);

// The headers of POST /v1/crash: X-Install, X-Crash-Id, X-Build, X-Platform.
std::variant<Crash, Rejection> ParseCrash(std::string_view install, std::string_view id,
                                          std::string_view build, std::string_view platform,
                                          std::string body);

// The recording and the log tail of a stored crash body (the tail empty when it has none).
std::pair<std::string_view, std::string_view> SplitCrash(std::string_view body);

} // namespace collect
