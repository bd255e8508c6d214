// The session's side of the telemetry client (app/telemetry): what a run hands it and the three
// moments it is called at. The client itself comes from the platform (PlatformHooks::telemetry),
// so a platform without a transport builds none of it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

struct TelemetrySetup {
    std::string url;              // http://HOST:PORT; the events go to URL + "/v1/events"
    bool operatorConsent = false; // --telemetry: no prompt, nothing stored about consent
    std::string dataDir;          // where the queue file lives; empty: the queue lives in memory
    std::string crashDir;         // where crash recordings are written (crash-*.replay)
    std::string crashLogTail;     // the log of the run that crashed, read before this run's log opened
    std::string platform;         // desktop | web | headless
    std::string build;
    std::ostream* err = nullptr;     // where the client's notes go (never the debug log)
    std::optional<uint64_t> entropy; // tests: instead of the platform's entropy
};

class TelemetryRun {
public:
    virtual ~TelemetryRun() = default;
    // Once a frame, on the platform's real-time clock: hands due work to the client's worker.
    virtual void Frame(double now) = 0;
    // The run ends: the last events are sent (or kept on the device) before this returns.
    virtual void Finish(double now) = 0;
};
