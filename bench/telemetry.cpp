// What the telemetry client costs the frame: a frame with nothing due (the usual one), a frame that
// hands a send to the worker, and one analytics event as the client stamps and queues it. The
// collector is a transport that answers at once, so the figures are the frame's side only (the
// worker's file and network work runs on its own thread).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/telemetry/TelemetryClient.h"
#include "engine/EngineScope.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Time.h"
#include "engine/store/MemoryStore.h"

namespace {

class AnsweringTransport : public TelemetryTransport {
public:
    TransportAnswer Post(const std::string&, const std::string&, const Headers&,
                         const std::string&) override {
        return {200, "{\"stored\":1}", std::nullopt};
    }
};

struct Fixture {
    Fixture() {
        engine::SetStore(&store);
        std::string pattern = (std::filesystem::temp_directory_path() / "tetherblade-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data()) ? pattern : std::string();
        TelemetrySetup setup;
        setup.url = "http://127.0.0.1:1";
        setup.operatorConsent = true;
        setup.dataDir = dir;
        setup.platform = "headless";
        setup.build = "bench";
        setup.entropy = 1;
        client = std::make_unique<TelemetryClient>(setup, std::make_unique<AnsweringTransport>());
        client->WaitIdle();
    }
    ~Fixture() {
        client.reset();
        std::filesystem::remove_all(dir);
    }
    engine::EngineScope scope;
    engine::MemoryStore store;
    std::string dir;
    std::unique_ptr<TelemetryClient> client;
};

// A 60 Hz frame with nothing due: the outcome flag, the focus and two comparisons.
void BM_TelemetryQuietFrame(benchmark::State& state) {
    Fixture f;
    double now = 0.0;
    for (auto _ : state) {
        now += 1e-9; // never reaches the next send or save
        f.client->Frame(now);
    }
}
BENCHMARK(BM_TelemetryQuietFrame);

// One event: stamped, serialised and handed over under the lock.
void BM_TelemetryEvent(benchmark::State& state) {
    Fixture f;
    const nlohmann::json args = nlohmann::json::array({"complete", "12"});
    for (auto _ : state)
        engine::Analytics::Send("gameanalytics", "progression", args);
    // Not the frame's: drain what was handed over so the queue's bound stays out of the figure.
    f.client->Frame(1e9);
    f.client->WaitIdle();
}
BENCHMARK(BM_TelemetryEvent);

// A frame that hands a send (of one queued event) to the worker; the wait for the worker is
// outside the timing.
void BM_TelemetrySendFrame(benchmark::State& state) {
    Fixture f;
    double now = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Analytics::Send("standard", "level_start", nlohmann::json::array({"3"}));
        now += SendSchedule::kInterval;
        state.ResumeTiming();
        f.client->Frame(now);
        state.PauseTiming();
        f.client->WaitIdle();
        f.client->Frame(now); // takes the outcome
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TelemetrySendFrame)->Iterations(2000);

} // namespace
