// The collector killed outright (SIGKILL) in the middle of a stream of batches, then started again
// on the same database and port: a client that sends each batch until it is acknowledged (as the
// game's does) leaves every batch stored exactly once, and every batch acknowledged before the kill
// is still there.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "tests/collect/CollectFixture.h"

namespace {

using namespace collect_tests;

class CollectKill : public OnEachDatabase {};

TEST_P(CollectKill, EveryAcknowledgedBatchIsStoredExactlyOnce) {
    constexpr int kClients = 4;
    constexpr int kBatchesEach = 60;
    constexpr int kEvents = 25;
    const std::vector<std::string> args = {"--db", Db(), "--rate", "1000"};
    std::vector<std::string> first = args;
    first.insert(first.end(), {"--listen", "127.0.0.1:0"});
    auto collector = std::make_unique<CollectorProcess>(first);
    const int port = collector->port();
    ASSERT_GT(port, 0);

    std::atomic<int> acknowledged{0};
    std::vector<std::vector<std::string>> ackedBeforeKill(kClients);
    std::atomic<bool> killed{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            for (int b = 0; b < kBatchesEach; ++b) {
                const std::string id = "c" + std::to_string(c) + "-b" + std::to_string(b);
                const std::string body = BatchBody(id, kEvents, "install-" + std::to_string(c));
                // Sent until a 200 comes back, whatever happened to the collector meanwhile.
                for (int attempt = 0;; ++attempt) {
                    ASSERT_LT(attempt, 2000) << id;
                    const Reply r = Post(port, "/v1/events", body, "application/x-ndjson");
                    if (r.status == 200) break;
                    ASSERT_TRUE(r.status == 0 || r.status >= 500) << id << ": " << r.status << " " << r.body;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                if (!killed) ackedBeforeKill[c].push_back(id);
                ++acknowledged;
            }
        });
    }
    // The kill lands once a good part of the stream is in.
    while (acknowledged < kClients * kBatchesEach / 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    killed = true;
    collector->Kill(SIGKILL);
    EXPECT_EQ(collector->Wait(), 128 + SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<std::string> again = args;
    again.insert(again.end(), {"--listen", "127.0.0.1:" + std::to_string(port)});
    collector = std::make_unique<CollectorProcess>(again);
    ASSERT_EQ(collector->port(), port);
    for (std::thread& t : clients)
        t.join();
    collector->Kill(SIGTERM);
    EXPECT_EQ(collector->Wait(), 0);

    const std::map<std::string, int64_t> stored = Open()->EventsPerBatch();
    EXPECT_EQ(stored.size(), static_cast<size_t>(kClients * kBatchesEach));
    for (int c = 0; c < kClients; ++c)
        for (int b = 0; b < kBatchesEach; ++b) {
            const std::string id = "c" + std::to_string(c) + "-b" + std::to_string(b);
            const auto it = stored.find(id);
            ASSERT_NE(it, stored.end()) << id;
            EXPECT_EQ(it->second, kEvents) << id;
        }
    size_t before = 0;
    for (const auto& ids : ackedBeforeKill)
        before += ids.size();
    EXPECT_GT(before, 0u);
}

INSTANTIATE_TEST_SUITE_P(Db, CollectKill, ::testing::Values("sqlite", "postgres"), DatabaseName);

} // namespace
