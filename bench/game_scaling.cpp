// How the cost of the game grows with the content of the level: the level-15 run of
// GameSession with its content x1, x4, x16 and x64 (a longer level, more gauntlet
// groups). For the game frame and for preparing a new game (with the destruction frame after it)
// it prints the cost per scene object and that cost relative to the x1 run (the x1 run must come
// first in the same process): linear work keeps the ratio near or below 1.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "GameSession.h"

namespace {

constexpr int kMeasuredFrames = 600; // ten seconds of play after the first second
constexpr int kPrepareRounds = 20;

using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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

// One round: leave the game (untimed, with a frame), prepare a new one (timed), then the frame in
// which the cleared level is destroyed (timed on its own).
void BM_PrepareNewGameScaled(benchmark::State& state) {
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
        const auto t0 = Clock::now();
        motor->PrepareNewGame(false);
        const auto t1 = Clock::now();
        const size_t before = game.scene.objectCount();
        game.Frame(false); // the cleared level is destroyed at the end of this frame
        const auto t2 = Clock::now();
        spawned = static_cast<double>(before - game.scene.objectCount());
        prepare.push_back(Micros(t0, t1));
        destroy.push_back(Micros(t1, t2));
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    state.counters["level_objects"] = spawned; // what one level adds (and its destruction removes)
    state.counters["objects"] = static_cast<double>(game.scene.objectCount());
    ReportPerObject(state, "prepare", copies, Median(prepare), spawned);
    ReportPerObject(state, "destroy_frame", copies, Median(destroy), spawned);
}
BENCHMARK(BM_PrepareNewGameScaled)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Arg(64)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kPrepareRounds);

} // namespace
