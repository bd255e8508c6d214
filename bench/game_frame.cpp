// One whole frame of the game scene, headless, on the longest level (level 15) with its gauntlet
// built and the runner holding four blades (the dual and the spread shot), thrown again and again
// so that they are in flight most of the time. The first second of the level is left out; then
// every frame is timed on its own (median and 99th percentile) and its heap allocations counted
// (must be zero).
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/store/MemoryStore.h"
#include "game/core/GameMotor.h"
#include "game/core/LevelManager.h"
#include "game/player/PlayerController.h"
#include "game/player/ProjectileThrower.h"
#include "game/storage/StorageKeys.h"

// Set while a measured frame runs: a debugger breakpoint on operator new can be made conditional on
// it to find what allocates.
bool g_measuringFrame = false;

namespace {

const std::string kSource = TB_SOURCE_DIR;
constexpr int kLevel = 15;
constexpr int kMeasuredFrames = 1200; // 20 seconds of play after the first second

// Counts the debug lines without keeping them, so the counting itself allocates nothing.
class CountingSink : public engine::LogSink {
public:
    void Write(std::string_view) override { ++lines; }
    long long lines = 0;
};

struct Game {
    engine::MemoryStore store;
    engine::Scene scene{"game"};
    CountingSink log;
    Korvel::PlayerController* runner = nullptr;
    Korvel::ProjectileThrower* thrower = nullptr;
    bool down = false;
    int frame = 0;

    Game() {
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Random::Seed(7);
        engine::SetStore(&store);
        engine::Log::AddSink(&log);
        store.SetInt(Korvel::StorageKeys::kMaxFinishedLevel, kLevel - 1);
        store.SetInt(Korvel::StorageKeys::kDamageLevel, 40); // the blades cut through, the run goes on
        const engine::LoadResult loaded =
            engine::LoadSceneFile(kSource + "/assets/scenes/game.json", scene, "assets/scenes/game.json");
        if (!loaded.ok) return;
        scene.Start();
        Frame(false); // the level manager prepares and starts the first game
        runner = Korvel::PlayerController::Instance();
        thrower = runner ? runner->projectileThrower : nullptr;
        Frame(true); // the first press starts the run
        Frame(false);
        if (thrower) {
            thrower->AddDualShot();
            thrower->AddSpreadShot();
        }
        while (frame < 60)
            Step(); // the level's first second
    }
    ~Game() {
        scene.Clear();
        engine::Log::RemoveSink(&log);
        engine::SetStore(nullptr);
        engine::Input::Reset();
    }

    bool ok() const { return thrower && thrower->objectsToThrow.size() == 4; }
    bool playing() const {
        const Korvel::GameMotor* motor = Korvel::GameMotor::Instance();
        return motor && motor->IsPlaying();
    }

    void Frame(bool fingerDown) {
        engine::Input::BeginFrame();
        if (fingerDown && !down) engine::Input::PointerDown(400.0f, 600.0f);
        if (!fingerDown && down) engine::Input::PointerUp();
        down = fingerDown;
        scene.Frame(1.0 / 60.0);
        ++frame;
    }

    // Aims for a few frames whenever the blades are back, then lets go: the blades spend the two
    // seconds out and the two seconds back in flight.
    void Step() {
        const bool idle = thrower->CurrentState == &thrower->IdleState;
        const bool aiming = thrower->CurrentState == &thrower->ThrowState;
        Frame(idle || (aiming && down && ++aimFrames_ < 10));
        if (!aiming) aimFrames_ = 0;
    }

private:
    int aimFrames_ = 0;
};

void BM_GameFrameLevel15FourBlades(benchmark::State& state) {
    Game game;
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
