// A long scripted play session in the headless runner (tetherblade --headless), timed as a whole:
// ten minutes of play at 60 frames a second on the game scene, the finger held most of the time
// (down, dragged left and right while aiming, lifted to throw), with a tap every cycle where the
// finish view's play button sits, so that every finished level leads to the next one. The figure
// is the simulated time over the wall time (realtime_x).
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/headless/HeadlessRunner.h"

namespace {

constexpr int kFrames = 36000; // ten minutes
constexpr int kCycle = 240;

std::string WriteScript(const std::filesystem::path& dir) {
    const std::filesystem::path path = dir / "session.script";
    std::ofstream out(path);
    for (int f = 1; f + kCycle <= kFrames; f += kCycle) {
        out << f << " down 0.5 0.6\n";
        out << f + 40 << " move 0.45 0.6\n";
        out << f + 80 << " move 0.55 0.6\n";
        out << f + 120 << " move 0.5 0.6\n";
        out << f + 200 << " up\n";
        out << f + 215 << " down 0.5 0.8229\n"; // the finish view's play button, when it is shown
        out << f + 216 << " up\n";
    }
    return path.string();
}

void BM_HeadlessSessionTenMinutes(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tb_bench_headless_session";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string script = WriteScript(dir);
    double wall = 0.0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir / "data"); // every run starts from a fresh store
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const int code =
            RunHeadless({"--headless", "--scene", "game", "--frames", std::to_string(kFrames), "--seed", "7",
                         "--script", script, "--data-dir", (dir / "data").string()});
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++runs;
        if (code != 0) {
            state.SkipWithError("the headless run failed");
            break;
        }
    }
    std::filesystem::remove_all(dir);
    if (runs == 0 || wall <= 0.0) return;
    state.counters["realtime_x"] = (kFrames / 60.0) * runs / wall;
    state.counters["frames"] = kFrames;
}
BENCHMARK(BM_HeadlessSessionTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
