// How the telemetry client's worker reaches the collector: one blocking POST at a time, answered
// with the status (0 when nothing answered) and a Retry-After in seconds when one was given. The
// desktop's is HTTP over cpp-httplib (HttpTransport.h); tests hand in their own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct TransportAnswer {
    int status = 0; // 0: no answer (refused, timed out, cut off)
    std::string body;
    std::optional<double> retryAfter;
};

class TelemetryTransport {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    virtual ~TelemetryTransport() = default;
    virtual TransportAnswer Post(const std::string& path, const std::string& contentType,
                                 const Headers& headers, const std::string& body) = 0;
};
