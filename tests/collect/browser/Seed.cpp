// tb_collect_seed DB: fills a collector database with a fixed, made-up history for the dashboard's
// browser test: 40 installs over ten days from 2026-12-01, their sessions (some back on day 1 and
// day 7), their progression events through levels 1 to 5, and two crashes.
#include <cstdio>
#include <random>
#include <string>

#include "app/collect/CollectStore.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tb_collect_seed DB\n");
        return 2;
    }
    constexpr int64_t kDay = 86400000;
    constexpr int64_t kFirstDay = 20788LL * kDay; // 2026-12-01
    auto store = collect::OpenStore(argv[1]);
    // The fixed seed makes each run draw the same sequence. Adding, removing or reordering a call
    // of chance shifts the draws after it and so changes the history.
    std::mt19937 random(27);
    const auto chance = [&](double p) {
        return std::uniform_real_distribution<double>(0.0, 1.0)(random) < p;
    };
    int batchNumber = 0;
    for (int i = 0; i < 40; ++i) {
        const std::string install = "install-" + std::to_string(i);
        // Four installs a day: 0 to 3 on day 0, 36 to 39 on day 9.
        const int64_t installDay = i / 4;
        // Every third install plays a second session on its first day.
        for (const auto& [dayAfter, name] :
             {std::pair{0, "day0"}, {0, "day0-again"}, {1, "day1"}, {7, "day7"}}) {
            // The skips come before the batch is made, so batch numbers have no gaps.
            if (std::string(name) == "day0-again" && i % 3) continue;
            if (dayAfter == 1 && !chance(0.5)) continue;
            if (dayAfter == 7 && !chance(0.3)) continue;
            collect::Batch batch;
            batch.envelope = {"seed-" + std::to_string(batchNumber++),
                              install,
                              install + "-" + name,
                              "1.0.0-seed",
                              i % 3 ? "web" : "desktop",
                              "en",
                              30.0,
                              0};
            double t = 1.0 + i % 5;
            // The clients' own funnel steps in the first session, fewer installs at each.
            if (std::string(name) == "day0") {
                const char* steps[] = {"run_started", "first_throw", "first_hit", "first_kill",
                                       "first_upgrade"};
                // Install i reaches step s only if i % 10 >= s, so the five steps are reached by
                // 40, 36, 32, 28 and 24 installs. The first four lie 2 s apart; first_upgrade
                // comes at t + 121 s, so the events of a batch are not in time order.
                for (int s = 0; s < 5 && i % 10 >= s; ++s)
                    batch.events.push_back({"telemetry", "funnel", std::string("[\"") + steps[s] + "\"]",
                                            t + 1.0 + s * (s == 4 ? 30.0 : 2.0)});
            }
            for (int level = 1; level <= 5; ++level) {
                bool won = false;
                // Up to three tries a level, each 20 + 5 * level seconds long. The chance to win
                // falls from 0.88 on level 1 to 0.40 on level 5.
                for (int attempt = 0; attempt < 3 && !won; ++attempt) {
                    batch.events.push_back(
                        {"gameanalytics", "progression", R"(["start",")" + std::to_string(level) + "\"]", t});
                    t += 20.0 + level * 5.0;
                    won = chance(1.0 - level * 0.12);
                    batch.events.push_back({"gameanalytics", "progression",
                                            std::string("[\"") + (won ? "complete" : "fail") + "\",\"" +
                                                std::to_string(level) + "\"]",
                                            t});
                    t += 3.0;
                }
                // A level lost three times ends the session; after a win the player leaves with a
                // chance of 0.15.
                if (!won || chance(0.15)) break;
            }
            // The hour, i % 12, keeps a session within its day. Install 13 starts on day 3 at
            // 01:00, and a day 7 return falls on day 10, so sessions run on past the ten install
            // days.
            store->AddBatch(batch, kFirstDay + (installDay + dayAfter) * kDay + 3600000 * (i % 12));
        }
    }
    // The crashes come from install-0 and install-7, three and four days after the first day.
    for (int c = 0; c < 2; ++c)
        store->AddCrash(
            {"seed-crash-" + std::to_string(c), "install-" + std::to_string(c * 7), "1.0.0-seed", "desktop",
             "tetherblade recording\nseed " + std::to_string(c) + "\n--- log tail\nfatal signal 11\n"},
            kFirstDay + (3 + c) * kDay);
    return 0;
}
