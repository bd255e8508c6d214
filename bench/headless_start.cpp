// How quickly the headless program starts: tetherblade_headless (next to this benchmark in the
// build directory) run for one frame as its own process, from spawning it until it has exited.
// The figures are the median wall time and the median CPU time of the child (user + system).
// /0 runs on a data directory that an earlier run made, as every run after a player's first does;
// /1 starts each run from an empty one, so that the store is created (its file, its table, the
// syncs that make them durable), as on the first run after installing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Median.h"

extern char** environ;

namespace {

using engine_bench::Median;

double Millis(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

void BM_HeadlessOneFrameRun(benchmark::State& state) {
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tetherblade_headless";
    if (!std::filesystem::exists(program)) {
        state.SkipWithError("tetherblade_headless is not built next to this benchmark");
        return;
    }
    const bool fresh = state.range(0) != 0;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tb_bench_headless_start";
    std::filesystem::remove_all(dir);
    std::vector<double> wall, cpu;
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (fresh) std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::vector<std::string> args = {program.string(), "--headless",           "--frames", "1",
                                         "--data-dir",     (dir / "data").string()};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        int status = 0;
        rusage usage{};
        if (spawned == 0) wait4(pid, &status, 0, &usage);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the one-frame run failed");
            break;
        }
        if (fresh || !first) { // the first run on a kept directory makes it
            wall.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            cpu.push_back(Millis(usage.ru_utime) + Millis(usage.ru_stime));
        }
        first = false;
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
    state.counters["wall_ms_median"] = Median(wall);
    state.counters["cpu_ms_median"] = Median(cpu);
}
BENCHMARK(BM_HeadlessOneFrameRun)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(41)
    ->UseRealTime();

} // namespace
