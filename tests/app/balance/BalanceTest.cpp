// The balancing tool end to end: the bot's touches alone replay its game in the headless runner, a
// batch's CSV rows and its summary say the same whether it runs from jobs or directly, and the
// authored levels meet their difficulty targets on a few fixed seeds.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/balance/BalanceCommand.h"
#include "app/balance/Job.h"
#include "app/balance/Play.h"
#include "app/balance/Results.h"
#include "app/balance/WorkerPool.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/HeadlessRun.h"

namespace {

using balance::GameRow;
using bot::PolicyKind;

// Blank lines are dropped, so the counts taken from the result cover only jobs or CSV lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The game depends on nothing but the touches: written down as a plain input script and played by
// the headless runner without the bot, they give the same outcome in the same frame.
TEST(Balance, TheBotsTouchesAloneReplayItsGame) {
    struct Case {
        PolicyKind policy;
        uint64_t seed;
    } cases[] = {{PolicyKind::Expert, 3}, {PolicyKind::Novice, 5}, {PolicyKind::Casual, 8}};
    for (const Case& c : cases) {
        std::vector<std::string> script;
        balance::PlaySettings settings;
        // The game writes its touches into script through this pointer, so script has to outlive
        // the call.
        settings.touchScript = &script;
        const GameRow row = balance::PlaySweepGame(1, c.policy, c.seed, "none", {}, settings);
        // A game that timed out has neither a win nor a death to look for in the replay's log.
        ASSERT_FALSE(row.timedOut);
        ASSERT_FALSE(script.empty());
        // Turns seconds back into a frame number at 60 frames per second. Adding 0.5 rounds to the
        // nearest frame: a product of 740.99 becomes 741, where plain truncation would give 740
        // and fail the comparison.
        const int outcomeFrame = static_cast<int>(row.seconds * 60.0f + 0.5f);

        engine::testing::TempDirectory dir;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the replay opens it.
        std::ofstream(dir / "touches.txt") << [&] {
            std::string text;
            for (const std::string& line : script)
                text += line + "\n";
            // Quitting one frame after the outcome lets the outcome frame itself run and reach the
            // log.
            return text + std::to_string(outcomeFrame + 1) + " quit\n";
        }();
        // The replay gets the same seed and a fresh data directory, so no stored progress from an
        // earlier case can change the game.
        const tests::HeadlessRun replay = tests::RunAndRead(
            {"--headless", "--scene", "game", "--seed", std::to_string(c.seed), "--data-dir", dir.path(),
             "--script", dir / "touches.txt", "--log", dir / "log.txt", "--trace", dir / "trace.jsonl"},
            dir / "log.txt", dir / "trace.jsonl");
        ASSERT_EQ(replay.code, 0) << replay.err;
        const std::string outcome = row.won ? "Player entered LevelWinState" : "Player entered DeadState";
        EXPECT_EQ(replay.FrameOf(outcome), outcomeFrame) << bot::PolicyName(c.policy) << " seed " << c.seed;
    }
}

TEST(Balance, RowsAndSummaryAgreeWithOrWithoutJobs) {
    engine::testing::TempDirectory dir;
    const std::vector<std::string> batch = {"sweep", "--levels", "1-2", "--seeds", "2", "--policy", "novice"};
    // Copies the shared batch arguments before appending, so every call describes the same games
    // and differs only in how they are run.
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = batch;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    std::ostringstream out, err;
    ASSERT_EQ(RunBalance(with({"--jobs-out", dir / "jobs.jsonl"}), out, err), 0) << err.str();
    const std::vector<std::string> jobs = Lines(tests::ReadAll(dir / "jobs.jsonl"));
    // Two levels, two seeds and three upgrade states make 12 jobs.
    ASSERT_EQ(jobs.size(), 2u * 2u * 3u); // levels x seeds x upgrade states
    // The job file runs on three workers and the direct batch on one, so the equal CSV files below
    // also show that row order doesn't depend on which worker finishes first.
    ASSERT_EQ(RunBalance({"--run-jobs", dir / "jobs.jsonl", "-j", "3", "--out", dir / "from-jobs"}, out, err),
              0)
        << err.str();
    ASSERT_EQ(RunBalance(with({"-j", "1", "--out", dir / "direct"}), out, err), 0) << err.str();

    const std::string csv = tests::ReadAll(dir / "direct/results.csv");
    EXPECT_EQ(tests::ReadAll(dir / "from-jobs/results.csv"), csv);
    const std::vector<std::string> lines = Lines(csv);
    // One header line plus a row per job: 13 lines for 12 jobs.
    ASSERT_EQ(lines.size(), jobs.size() + 1);
    EXPECT_EQ(lines[0], balance::CsvHeader());

    // The summary is what the CSV's rows add up to.
    std::vector<GameRow> rows;
    std::map<int, int> winsByLevel;
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto row = balance::ParseCsvLine(lines[i]);
        ASSERT_TRUE(row) << lines[i];
        rows.push_back(*row);
        // Adding 0 for a loss still creates the level's entry, so a level with no wins is present
        // here as it is in summedWins, and the two maps can be compared whole.
        winsByLevel[row->level] += row->won ? 1 : 0;
    }
    const nlohmann::json summary = nlohmann::json::parse(tests::ReadAll(dir / "direct/summary.json"));
    // The expected summary is rebuilt from the parsed CSV rows alone, then dumped and parsed again
    // so that both sides have been through JSON text.
    EXPECT_EQ(summary,
              nlohmann::json::parse(balance::Summarize(rows, balance::PlaySettings{}.attemptsLimit).dump()));
    EXPECT_EQ(summary["games"], rows.size());
    std::map<int, int> summedWins;
    // A level can have several groups in the sweep, so their wins are added up before comparing
    // with the per-level count.
    for (const nlohmann::json& group : summary["sweep"])
        summedWins[group["level"].get<int>()] += group["wins"].get<int>();
    EXPECT_EQ(summedWins, winsByLevel);
}

TEST(Balance, BadJobLinesAreRefusedWithTheirLine) {
    engine::testing::TempDirectory dir;
    std::ofstream(dir / "jobs.jsonl") << "{\"mode\":\"sweep\",\"policy\":\"novice\",\"seed\":1,\"level\":1}\n"
                                      << "{\"mode\":\"sweep\",\"policy\":\"pro\",\"seed\":1,\"level\":1}\n";
    std::ostringstream out, err;
    EXPECT_EQ(RunBalance({"--run-jobs", dir / "jobs.jsonl", "--out", dir / "out"}, out, err), 2);
    EXPECT_NE(err.str().find("jobs.jsonl:2: unknown policy"), std::string::npos) << err.str();
}

// The levels as authored, played as campaigns from a fresh install on a few fixed seeds.
TEST(Balance, CampaignsMeetTheDifficultyTargets) {
    constexpr int kLastLevel = 15;
    std::vector<balance::Job> jobs;
    // Three policies with three seeds each give nine campaigns, all aimed at level 15.
    for (PolicyKind p : {PolicyKind::Novice, PolicyKind::Casual, PolicyKind::Expert})
        for (uint64_t seed : {2u, 3u, 4u})
            jobs.push_back({"campaign", p, seed, kLastLevel, "", {}});
    const balance::PlaySettings settings;
    const balance::BatchResult batch = balance::RunBatch(jobs, 3, settings, nullptr);
    // The message is evaluated only when the assertion fails, so front() is never called on an
    // empty list.
    ASSERT_TRUE(batch.failures.empty()) << batch.failures.front();
    std::vector<GameRow> rows;
    // Each job has its own list of rows, one campaign covering many games; Summarize takes them as
    // one flat list.
    for (const auto& r : batch.rows)
        rows.insert(rows.end(), r.begin(), r.end());
    const nlohmann::json summary = balance::Summarize(rows, settings.attemptsLimit);

    // The highest median number of attempts allowed on any level, tighter for the stronger
    // policies.
    struct Target {
        const char* policy;
        double maxMedianAttempts;
    } targets[] = {{"novice", 6}, {"casual", 3}, {"expert", 2}};
    for (const Target& t : targets) {
        int levels = 0;
        for (const nlohmann::json& l : summary["campaign"]) {
            if (l["policy"] != t.policy) continue;
            ++levels;
            EXPECT_LE(l["median_attempts"].get<double>(), t.maxMedianAttempts)
                << t.policy << " level " << l["level"];
            // The opening levels must also be won at the first try: at a rate of at least 0.9 on
            // level 1 and 0.8 on level 2.
            if (std::string(t.policy) == "novice" && l["level"].get<int>() <= 2) {
                EXPECT_GE(l["first_try_win_rate"].get<double>(), l["level"] == 1 ? 0.9 : 0.8)
                    << "level " << l["level"];
            }
            // The upgrades assumed at each level must be affordable: the median diamonds earned by
            // then have to cover their cost.
            if (std::string(t.policy) == "casual") {
                EXPECT_GE(l["diamonds_earned_by_then_median"].get<double>(),
                          l["assumed_upgrades_cost"].get<double>())
                    << "level " << l["level"];
            }
        }
        // Without this count, a policy missing from the summary would pass, because the loop would
        // check nothing for it.
        EXPECT_EQ(levels, kLastLevel) << t.policy << " did not reach every level";
    }
    EXPECT_TRUE(summary["targets"]["curve_rises"].get<bool>());
}

} // namespace
