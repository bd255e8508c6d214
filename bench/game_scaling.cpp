// How the cost of the game grows with the content of the level: the level-15 run of
// GameSession with its content x1, x4, x16 and x64 (a longer level, more gauntlet
// groups). For the game frame and for preparing a new game (with the destruction frame after it)
// it prints the cost per scene object and that cost relative to the x1 run (the x1 run must come
// first in the same process): linear work keeps the ratio near or below 1.
//
// The round of prepare and destruction is measured twice. As the game plays it, the x1 level is
// small enough to stay in the core's cache from one round to the next while the x64 level is not,
// so the warm figures compare cache hits with memory reads as much as they compare work. The cold
// run evicts the caches (writes a buffer larger than the last-level cache) before each timed
// step, so that every size starts from memory: its ratios show how the work itself grows.
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "GameSession.h"
#include "Median.h"

namespace {

using engine_bench::Median;

constexpr int kMeasuredFrames = 600; // ten seconds of play after the first second
constexpr int kPrepareRounds = 20;

using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// The x1 cost per object of each measured figure, to compare the larger runs with.
std::map<std::string, double>& BaseCost() {
    static std::map<std::string, double> base;
    return base;
}

// Sets name_ns_per_object and name_vs_x1 for a median of us microseconds over objects.
void ReportPerObject(benchmark::State& state, const std::string& name, int copies, double us,
                     double objects) {
    const double ns = objects > 0.0 ? us * 1000.0 / objects : 0.0;
    state.counters[name + "_us"] = us;
    state.counters[name + "_ns_per_object"] = ns;
    if (copies == 1) BaseCost()[name] = ns;
    const auto it = BaseCost().find(name);
    if (it != BaseCost().end() && it->second > 0.0) state.counters[name + "_vs_x1"] = ns / it->second;
}

void BM_GameFrameScaled(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    engine_bench::GameSession game(copies);
    if (!game.ok()) {
        state.SkipWithError("the game scene did not load or the runner has no four blades");
        return;
    }
    std::vector<double> micros;
    micros.reserve(kMeasuredFrames);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        game.Step();
        micros.push_back(Micros(t0, Clock::now()));
    }
    const double objects = static_cast<double>(game.scene.objectCount());
    state.counters["objects"] = objects;
    state.counters["still_playing"] = game.playing() ? 1.0 : 0.0;
    ReportPerObject(state, "frame", copies, Median(micros), objects);
}
BENCHMARK(BM_GameFrameScaled)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kMeasuredFrames);

// Pushes what the process has in the caches out to memory: writes a buffer of twice the size of
// this machine's last-level cache (32 MiB), a line at a time.
void EvictCaches() {
    static std::vector<char> buffer(64u << 20);
    for (size_t i = 0; i < buffer.size(); i += 64)
        buffer[i] = static_cast<char>(buffer[i] + 1);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
}

// One round: leave the game (untimed, with a frame), prepare a new one (timed), then the frame in
// which the cleared level is destroyed (timed on its own). With cold, the caches are evicted
// before each of the two timed steps.
void PrepareRounds(benchmark::State& state, bool cold) {
    const std::string suffix = cold ? "_cold" : "";
    const int copies = static_cast<int>(state.range(0));
    engine_bench::GameSession game(copies);
    Korvel::GameMotor* motor = Korvel::GameMotor::Instance();
    Korvel::LevelManager* levels = Korvel::LevelManager::Instance();
    if (!game.ok() || !motor || !levels || !levels->trLevelEnvironmentHolder) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    std::vector<double> prepare, destroy;
    double spawned = 0.0;
    for (auto _ : state) {
        motor->ExitGame(false);
        game.Frame(false);
        if (cold) EvictCaches();
        const auto t0 = Clock::now();
        motor->PrepareNewGame(false);
        const auto t1 = Clock::now();
        const size_t before = game.scene.objectCount();
        if (cold) EvictCaches();
        const auto t2 = Clock::now();
        game.Frame(false); // the cleared level is destroyed at the end of this frame
        const auto t3 = Clock::now();
        spawned = static_cast<double>(before - game.scene.objectCount());
        prepare.push_back(Micros(t0, t1));
        destroy.push_back(Micros(t2, t3));
        state.SetIterationTime(std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count());
    }
    state.counters["level_objects"] = spawned; // what one level adds (and its destruction removes)
    state.counters["objects"] = static_cast<double>(game.scene.objectCount());
    ReportPerObject(state, "prepare" + suffix, copies, Median(prepare), spawned);
    ReportPerObject(state, "destroy_frame" + suffix, copies, Median(destroy), spawned);
}

void BM_PrepareNewGameScaled(benchmark::State& state) {
    PrepareRounds(state, false);
}
void BM_PrepareNewGameScaledCold(benchmark::State& state) {
    PrepareRounds(state, true);
}
void PrepareSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1)
        ->Arg(4)
        ->Arg(16)
        ->Arg(64)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(kPrepareRounds);
}
BENCHMARK(BM_PrepareNewGameScaled)->Apply(PrepareSizes);
BENCHMARK(BM_PrepareNewGameScaledCold)->Apply(PrepareSizes);

} // namespace
