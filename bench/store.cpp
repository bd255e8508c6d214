// Cost of one write of the SQLite store (committed before SetInt returns; its log is synced by the
// store's own thread), of a read served from its in-memory copy, and the syncs the store makes for
// each level won in a game session (the frame loop commits each frame's writes together).
#include "engine/store/sqlite/SqliteStore.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/session/NativeStore.h"
#include "app/session/Session.h"
#include "tests/support/SqliteVfsShim.h"

namespace {

std::string MakeTempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tetherblade-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

void BM_SqliteStoreSetInt(benchmark::State& state) {
    std::string dir = MakeTempDirectory();
    {
        engine::SqliteStore store(dir);
        int32_t value = 0;
        for (auto _ : state)
            store.SetInt("diamond", ++value);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SqliteStoreSetInt)->Unit(benchmark::kMicrosecond);

void BM_SqliteStoreGetInt(benchmark::State& state) {
    std::string dir = MakeTempDirectory();
    {
        engine::SqliteStore store(dir);
        store.SetInt("diamond", 7);
        for (auto _ : state)
            benchmark::DoNotOptimize(store.GetInt("diamond"));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SqliteStoreGetInt);

// A session on the game scene winning kWins levels in a row with the developer key W: each win
// stores the run's outcome at once and the finish view's unlock percent when its fill settles two
// seconds later; the play button starts the next level. SQLite's syncs are counted by a file system
// wrapped around its own, the log syncs by the store, from the frame of each win to the next one.
void BM_StoreSyncsPerWonLevel(benchmark::State& state) {
    constexpr int kWins = 4;
    constexpr int64_t kFirstWin = 40;
    constexpr int64_t kSpacing = 190;
    std::string text;
    for (int i = 0; i < kWins; ++i) {
        const int64_t win = kFirstWin + kSpacing * i;
        text += std::to_string(win) + " key w\n" + std::to_string(win + 150) +
                " press ViewFinishController.OnButtonPlayClick\n";
    }
    const int64_t end = kFirstWin + kSpacing * kWins;
    text += std::to_string(end) + " quit\n";

    double first = 0.0;
    double later = 0.0;
    double close = 0.0;
    for (auto _ : state) {
        const std::string dir = MakeTempDirectory();
        { engine::SqliteStore prepared(dir); } // the file exists, as on a player's machine
        engine::testing::SqliteVfsShim counter;
        std::vector<int> atWin;
        engine::SqliteStore* opened = nullptr;
        int sqliteAtEnd = 0;
        const auto syncs = [&] {
            if (!opened) return counter.syncs();
            opened->WaitUntilSynced();
            return counter.syncs() + opened->backgroundSyncs();
        };
        {
            SessionOptions options;
            options.scene = "game";
            options.seed = 7;
            options.dataDir = dir;
            options.developerMode = true;
            options.logToStderr = false;
            options.script = ParseScript(text).commands;
            PlatformHooks hooks;
            hooks.openStore = [&](const std::string& dataDir) {
                std::unique_ptr<engine::KeyValueStore> store = OpenNativeStore(dataDir);
                opened = dynamic_cast<engine::SqliteStore*>(store.get());
                return store;
            };
            Session session(std::move(options), std::move(hooks));
            if (!session.Start()) state.SkipWithError(session.message().c_str());
            while (session.running()) {
                session.BeginFrame();
                const int64_t frame = session.frame();
                if (frame < end && (frame - kFirstWin) % kSpacing == 0) atWin.push_back(syncs());
                session.Step(1.0 / 60.0);
            }
            atWin.push_back(syncs()); // every log sync asked for is done: closing adds SQLite's only
            sqliteAtEnd = counter.syncs();
            opened = nullptr;
        }
        if (atWin.size() != kWins + 1) state.SkipWithError("the session did not play every win");
        first = atWin[1] - atWin[0];
        later = static_cast<double>(atWin[kWins] - atWin[1]) / (kWins - 1);
        close = counter.syncs() - sqliteAtEnd;
        std::filesystem::remove_all(dir);
    }
    state.counters["syncs_first_won_level"] = first;
    state.counters["syncs_per_won_level"] = later;
    state.counters["syncs_at_close"] = close;
}
BENCHMARK(BM_StoreSyncsPerWonLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
