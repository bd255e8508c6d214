// What holding a finger on the screen costs: the level-15 run of GameSession played twice from the
// same start, once with the finger up and once with it held down (aiming, the interface asked every
// frame whether the finger is over it), each frame timed on its own. The held run's median frame
// against the free run's, the median over the pairs of runs, is the figure (held_vs_free): a pair
// runs within a few milliseconds, so a busy machine slows both of its runs alike.
#include <benchmark/benchmark.h>
#include <chrono>
#include <utility>
#include <vector>

#include "GameSession.h"
#include "Median.h"
#include "engine/input/Input.h"

namespace {

using engine_bench::Median;

constexpr int kMeasuredFrames = 600;

double MedianFrameMicros(bool fingerHeld) {
    engine_bench::GameSession game;
    if (!game.ok()) return 0.0;
    // The blades come back to the hands with the finger up; then the finger stays as it is.
    while (game.thrower->CurrentState != &game.thrower->IdleState)
        game.Frame(false);
    std::vector<double> micros;
    micros.reserve(kMeasuredFrames);
    for (int i = 0; i < kMeasuredFrames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        game.Frame(fingerHeld);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    return Median(std::move(micros));
}

void BM_FingerHeldAgainstFree(benchmark::State& state) {
    std::vector<double> free, held, ratio;
    for (auto _ : state) {
        free.push_back(MedianFrameMicros(false));
        held.push_back(MedianFrameMicros(true));
        if (free.back() <= 0.0 || held.back() <= 0.0) {
            state.SkipWithError("the game scene did not load or the runner has no four blades");
            return;
        }
        ratio.push_back(held.back() / free.back());
    }
    state.counters["free_us"] = Median(free);
    state.counters["held_us"] = Median(held);
    state.counters["held_vs_free"] = Median(ratio);
}
BENCHMARK(BM_FingerHeldAgainstFree)->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace

namespace {

// One answer of the interface's hit test in the game scene, as a new frame of input asks it.
void BM_PointerOverUiInTheGame(benchmark::State& state) {
    engine_bench::GameSession game;
    if (!game.ok()) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    bool over = false;
    for (auto _ : state) {
        engine::Input::BeginFrame();
        over = engine::Input::IsPointerOverUi({400.0f, 600.0f}) != over;
    }
    benchmark::DoNotOptimize(over);
}
BENCHMARK(BM_PointerOverUiInTheGame)->Unit(benchmark::kNanosecond);

} // namespace
