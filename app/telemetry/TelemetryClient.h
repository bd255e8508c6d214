// The telemetry client of one run: it sees every analytics event (as the analytics log's observer,
// so the log and the trace are untouched), stamps it with the seconds since the run began and
// queues it, and a worker thread sends the queue to the collector in batches: every 30 s of the
// platform's real time, at a pause and at the end of the run, with backoff after a failure. The
// frame only hands events and due work over under a lock; the file and the network are the
// worker's.
//
// Consent: with the operator's (--telemetry) the run shares from the start. Otherwise the player
// decides: the store's answer is used, and until there is one the events wait in memory (kept on
// a yes, forgotten on a no); a no later on empties the queue. Before the first frame the client
// stores the offer the game reads (engine/analytics/TelemetryConsent.h), so a recording of the run
// starts with it. The install id (random, from the platform's entropy) is kept in the file
// telemetry-install in the data directory, outside the game's store; without a data directory it
// lasts one run.
//
// Besides the analytics events it sends the funnel steps no event marks (PlayFunnel.h), as events
// of its own that only the collector sees.
//
// Crash recordings (crash-*.replay in the crash directory) that were never sent nor declined are
// sent to POST /v1/crash with the crashed run's log tail: at once with the operator's consent, else
// once the player agrees (the game asks). A file telemetry-crashes in the data directory lists the
// ones settled.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/session/TelemetryRun.h"
#include "app/telemetry/SendSchedule.h"
#include "app/telemetry/TelemetryQueue.h"
#include "app/telemetry/TelemetryTransport.h"
#include "app/telemetry/funnel/PlayFunnel.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/TelemetryConsent.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

class TelemetryClient : public TelemetryRun,
                        public engine::AnalyticsSink,
                        public engine::TelemetryConsentListener,
                        public PlayFunnel::Listener,
                        public engine::LogSink {
public:
    static constexpr const char* kInstallFile = "telemetry-install";
    static constexpr const char* kQueueFile = "telemetry-queue.jsonl";
    static constexpr const char* kCrashesFile = "telemetry-crashes";
    // Seconds of real time between saves of new events to the queue file.
    static constexpr double kSaveInterval = 5.0;

    // Reads the install id, writes the offer to the store (engine::Store), starts the worker.
    TelemetryClient(const TelemetrySetup& setup, std::unique_ptr<TelemetryTransport> transport,
                    size_t capacity = TelemetryQueue::kDefaultCapacity);
    ~TelemetryClient() override;

    void Frame(double now) override;
    void Finish(double now) override;

    void Send(std::string_view service, std::string_view event, const nlohmann::json& args) override;
    void ConsentAnswered(bool share) override;
    void CrashAnswered(bool send) override;
    void FunnelStep(const char* step) override;
    // The debug log's lines, for the funnel (nothing is kept).
    void Write(std::string_view line) override;

    // Tests: blocks until the worker has done everything handed to it so far.
    void WaitIdle();
    const std::string& installId() const { return installId_; }
    const std::string& sessionId() const { return sessionId_; }
    // Tests: the schedule as the frames drive it.
    const SendSchedule& schedule() const { return schedule_; }

private:
    enum class Mode { Sharing, Waiting, Off };
    struct Incoming {
        TelemetryOrigin origin;
        std::string line;
    };
    struct Outcome {
        bool delivered = false;
        std::optional<double> retryAfter;
    };

    std::string RandomId(size_t length);
    void Hand(bool send, bool save, double now);
    void Run();
    // Worker: sends batches until the queue is empty or one fails.
    Outcome Deliver(double sentAt);
    void SendCrashes(const std::vector<std::string>& names);
    // Worker: lists the recordings as sent or declined, never to be offered again.
    void Settle(const std::vector<std::string>& names);
    void Note(const std::string& line);

    TelemetrySetup setup_;
    std::unique_ptr<TelemetryTransport> transport_;
    engine::RandomStream random_;
    std::string installId_, sessionId_;
    TelemetryOrigin origin_;
    Mode mode_ = Mode::Off;
    std::vector<std::string> waiting_; // events held until the player answers
    size_t capacity_;
    SendSchedule schedule_;
    double nextSave_ = 0.0;
    bool focused_ = true;
    bool finished_ = false;
    std::vector<std::string> crashes_; // unsettled crash recordings (file names)
    std::unique_ptr<PlayFunnel> funnel_;

    // Shared with the worker, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::vector<Incoming> incoming_;
    bool unsaved_ = false;
    bool sendWanted_ = false, saveWanted_ = false, clearWanted_ = false, stop_ = false, busy_ = false;
    double sentAt_ = 0.0;
    std::vector<std::string> crashesToSend_, crashesToSettle_;
    std::optional<Outcome> outcome_;
    std::atomic<bool> outcomeReady_{false};
    bool sending_ = false; // main thread: a send was handed over and its outcome not yet read

    // The worker's own.
    TelemetryQueue queue_;
    std::string queuePath_;
    bool warnedSave_ = false, warnedRejected_ = false;
    std::thread worker_;
};
