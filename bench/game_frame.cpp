// One whole frame of the game scene, headless, on the longest level (level 15) with its gauntlet
// built and the runner holding four blades (the dual and the spread shot), thrown again and again
// so that they are in flight most of the time. The first second of the level is left out; then
// every frame is timed on its own (median and 99th percentile) and its heap allocations counted
// (must be zero).
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

#include "AllocationCounter.h"
#include "GameSession.h"
#include "engine/scene/Transform.h"

// Set while a measured frame runs: a debugger breakpoint on operator new can be made conditional on
// it to find what allocates.
bool g_measuringFrame = false;

namespace {

constexpr int kMeasuredFrames = 1200; // 20 seconds of play after the first second

void BM_GameFrameLevel15FourBlades(benchmark::State& state) {
    engine_bench::GameSession game;
    if (!game.ok()) {
        state.SkipWithError("the game scene did not load or the runner has no four blades");
        return;
    }
    std::vector<double> micros;
    micros.reserve(kMeasuredFrames);
    long long allocs = 0, framesThatAllocate = 0, inFlight = 0;
    const long long linesBefore = game.log.lines;
    for (auto _ : state) {
        const long long before = engine_bench::Allocations();
        const auto t0 = std::chrono::steady_clock::now();
        g_measuringFrame = true;
        game.Step();
        g_measuringFrame = false;
        const auto t1 = std::chrono::steady_clock::now();
        const long long n = engine_bench::Allocations() - before;
        allocs += n;
        framesThatAllocate += n > 0 ? 1 : 0;
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        const auto* s = game.thrower->CurrentState;
        inFlight += (s == &game.thrower->ThrowedState || s == &game.thrower->PullState) ? 1 : 0;
    }
    std::sort(micros.begin(), micros.end());
    const double frames = static_cast<double>(micros.size());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[static_cast<size_t>(frames * 0.99)];
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
    state.counters["frames_allocating"] = static_cast<double>(framesThatAllocate);
    state.counters["log_lines_per_frame"] = static_cast<double>(game.log.lines - linesBefore) / frames;
    state.counters["blades_in_flight_share"] = static_cast<double>(inFlight) / frames;
    state.counters["still_playing"] = game.playing() ? 1.0 : 0.0;
    state.counters["runner_z"] = game.runner->transform().position().z;
}
BENCHMARK(BM_GameFrameLevel15FourBlades)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

} // namespace
