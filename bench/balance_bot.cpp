// The balancing bot's games, one after another on one core: a sweep game is a fresh install, the
// game scene loaded, and the bot reading the screen and touching it every frame until the level is
// won or lost. "x_real_time" is game seconds played per second of wall time (the target is 2,000
// and more); games_per_s is whole games.
#include <benchmark/benchmark.h>

#include "app/balance/Job.h"
#include "app/balance/Play.h"

namespace {

void BM_BotSweepGames(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const balance::Upgrades upgrades = balance::AssumedUpgrades(level);
    const balance::PlaySettings settings;
    double gameSeconds = 0.0;
    uint64_t seed = 1;
    bot::PolicyKind policies[] = {bot::PolicyKind::Novice, bot::PolicyKind::Casual, bot::PolicyKind::Expert};
    for (auto _ : state) {
        const balance::GameRow row =
            balance::PlaySweepGame(level, policies[seed % 3], seed, "assumed", upgrades, settings);
        gameSeconds += row.seconds;
        ++seed;
    }
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["games_per_s"] =
        benchmark::Counter(static_cast<double>(seed - 1), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BotSweepGames)->Arg(1)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
