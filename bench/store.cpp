// Cost of one durable write of the SQLite store (committed and synced before SetInt returns), and of
// a read served from its in-memory copy.
#include "engine/store/SqliteStore.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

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

} // namespace
