// The collector's ingest on SQLite: batches of the game's analytics events parsed, checked and
// stored (one transaction a batch, the write-ahead log on a file) on one thread, in events a
// second; and the same through HTTP on loopback from one client (the server's threads and its
// writer then share the machine). The goal is 20,000 events a second on one core.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include <httplib.h>

#include "app/collect/Batch.h"
#include "app/collect/Server.h"
#include "app/collect/SqliteCollectStore.h"

namespace {

// A batch as a client sends it: the envelope and events like a session's.
std::string Body(int64_t batch, int events) {
    std::string body =
        R"({"schema":1,"batch":"bench-)" + std::to_string(batch) +
        R"(","install":"install-bench","session":"session-1","build":"1.0.0","platform":"web",)"
        R"("locale":"en","sent":12.5,"dropped":0})"
        "\n";
    for (int i = 0; i < events; ++i) {
        switch (i % 4) {
        case 0:
            body += R"({"service":"gameanalytics","event":"progression","args":["start","3"],"t":)";
            break;
        case 1:
            body += R"({"service":"standard","event":"screen_visit","args":["Play"],"t":)";
            break;
        case 2:
            body +=
                R"({"service":"standard","event":"ad_offer","args":[true,"ironsource","OfferDoubleCoins"],"t":)";
            break;
        default:
            body += R"({"service":"gameanalytics","event":"progression","args":["complete","3"],"t":)";
        }
        body += std::to_string(i * 0.75) + "}\n";
    }
    return body;
}

struct TempDb {
    std::filesystem::path dir;
    TempDb() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tb-bench-collect-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    ~TempDb() { std::filesystem::remove_all(dir); }
    std::string path() const { return (dir / "collect.db").string(); }
};

void BM_IngestSqliteOneThread(benchmark::State& state) {
    const int events = static_cast<int>(state.range(0));
    TempDb db;
    collect::SqliteCollectStore store(db.path());
    int64_t batch = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string body = Body(batch++, events);
        state.ResumeTiming();
        auto parsed = collect::ParseBatch(body);
        benchmark::DoNotOptimize(store.AddBatch(std::get<collect::Batch>(parsed), 1700000000000));
    }
    state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_IngestSqliteOneThread)
    ->Arg(20)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_IngestSqliteOverHttp(benchmark::State& state) {
    const int events = static_cast<int>(state.range(0));
    TempDb db;
    collect::SqliteCollectStore store(db.path());
    collect::ServerOptions options;
    options.rate = 1e8;
    options.burst = 1e8;
    collect::CollectServer server(store, options);
    std::string error;
    if (!server.Bind(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::thread thread([&] { server.Run(); });
    httplib::Client client("127.0.0.1", server.port());
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    while (!client.Get("/health"))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    int64_t batch = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string body = Body(batch++, events);
        state.ResumeTiming();
        auto r = client.Post("/v1/events", body, "application/x-ndjson");
        if (!r || r->status != 200) state.SkipWithError("a batch was not stored");
    }
    state.SetItemsProcessed(state.iterations() * events);
    server.Stop();
    thread.join();
}
BENCHMARK(BM_IngestSqliteOverHttp)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
