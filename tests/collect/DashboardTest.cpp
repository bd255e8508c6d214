// The dashboard's figures from a few stored rows: the players' funnel on the steps the analytics
// events and the clients' own funnel events mark, retention by install day, per level attempts and win rate,
// sessions per day.
#include <gtest/gtest.h>

#include "app/collect/Dashboard.h"

namespace {

using collect::BatchRow;
using collect::EventRow;
using Json = nlohmann::json;

constexpr int64_t kDay = 86400000;
constexpr int64_t kDay0 = 20400LL * kDay; // 2025-11-08

EventRow Progression(const std::string& install, const std::string& session, const char* status, int level,
                     double t) {
    return {install, session, Json::array({status, std::to_string(level)}).dump(), t};
}

const Json* Step(const Json& summary, const std::string& name) {
    for (const Json& s : summary["funnel"]["players"]["steps"])
        if (s["step"] == name) return &s;
    return nullptr;
}

TEST(CollectDashboard, TheFunnelCountsEachInstallsFirstSession) {
    collect::DashboardInput in;
    in.nowMs = kDay0 + 30 * kDay;
    // a: wins levels 1 and 2 in its first session; b: touches and loses; c: wins level 1 only in
    // its second session (not its first minute).
    in.batches = {{"a", "a1", "web", kDay0, 4},
                  {"b", "b1", "web", kDay0, 2},
                  {"c", "c1", "web", kDay0, 1},
                  {"c", "c2", "web", kDay0 + kDay, 2}};
    in.progression = {Progression("a", "a1", "start", 1, 2.0),    Progression("a", "a1", "complete", 1, 20.0),
                      Progression("a", "a1", "start", 2, 25.0),   Progression("a", "a1", "complete", 2, 50.0),
                      Progression("b", "b1", "start", 1, 4.0),    Progression("b", "b1", "fail", 1, 30.0),
                      Progression("c", "c1", "start", 1, 1.0),    Progression("c", "c2", "start", 1, 3.0),
                      Progression("c", "c2", "complete", 1, 40.0)};
    // The clients' own steps: a's all of them, b's run, c's run in its first session and a throw in
    // its second (not counted).
    const auto step = [](const std::string& install, const std::string& session, const char* name, double t) {
        return EventRow{install, session, Json::array({name}).dump(), t};
    };
    in.funnel = {step("a", "a1", "run_started", 3.0),    step("a", "a1", "first_throw", 4.0),
                 step("a", "a1", "first_hit", 5.0),      step("a", "a1", "first_kill", 6.0),
                 step("a", "a1", "first_upgrade", 22.0), step("b", "b1", "run_started", 5.0),
                 step("c", "c1", "run_started", 2.0),    step("c", "c2", "first_throw", 4.0)};
    const Json s = collect::Summarize(in);
    EXPECT_EQ(s["funnel"]["players"]["installs"], 3);
    EXPECT_EQ((*Step(s, "first_touch"))["reached"], 3);
    EXPECT_DOUBLE_EQ((*Step(s, "first_touch"))["median_seconds"].get<double>(), 2.0);
    EXPECT_EQ((*Step(s, "level1_won"))["reached"], 1);
    EXPECT_NEAR((*Step(s, "level1_won"))["share"].get<double>(), 0.3333, 1e-9);
    EXPECT_EQ((*Step(s, "level2_won"))["reached"], 1);
    EXPECT_EQ((*Step(s, "level3_won"))["reached"], 0);
    EXPECT_EQ((*Step(s, "run_started"))["reached"], 3);
    EXPECT_DOUBLE_EQ((*Step(s, "run_started"))["median_seconds"].get<double>(), 3.0);
    for (const char* name : {"first_throw", "first_hit", "first_kill"})
        EXPECT_EQ((*Step(s, name))["reached"], 1) << name;
    EXPECT_DOUBLE_EQ((*Step(s, "first_upgrade"))["median_seconds"].get<double>(), 22.0);
    for (const Json& row : s["funnel"]["players"]["steps"])
        EXPECT_TRUE(row["observed"].get<bool>()) << row;

    // Per level every session counts; a win or loss is the level its try started on.
    ASSERT_EQ(s["levels"].size(), 2u);
    EXPECT_EQ(s["levels"][0],
              Json({{"level", 1}, {"attempts", 4}, {"wins", 2}, {"fails", 1}, {"win_rate", 0.6667}}));
    EXPECT_EQ(s["levels"][1]["attempts"], 1);
    EXPECT_EQ(s["levels"][1]["win_rate"], 1.0);
}

TEST(CollectDashboard, RetentionAndSessionsByDay) {
    collect::DashboardInput in;
    in.nowMs = kDay0 + 8 * kDay + 5;
    in.batches = {
        {"a", "a1", "web", kDay0 + 100, 1},
        {"a", "a1", "web", kDay0 + 200, 1}, // one session, two batches
        {"a", "a2", "web", kDay0 + kDay + 1, 1},
        {"a", "a3", "web", kDay0 + 7 * kDay, 1},
        {"b", "b1", "web", kDay0 + 300, 1},
        {"b", "b2", "web", kDay0 + 7 * kDay + 9, 1},
        {"c", "c1", "desktop", kDay0 + kDay + 50, 1}, // installed on day 1, never back
        {"d", "d1", "desktop", kDay0 + 7 * kDay, 1},  // day 7: its day 1 has not ended yet
    };
    const Json s = collect::Summarize(in);
    const Json& r = s["retention"];
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0],
              Json({{"day", collect::DayText(kDay0 / kDay)}, {"installs", 2}, {"day1", 0.5}, {"day7", 1.0}}));
    EXPECT_EQ(r[1]["installs"], 1);
    EXPECT_EQ(r[1]["day1"], 0.0);
    EXPECT_TRUE(r[1]["day7"].is_null());
    EXPECT_TRUE(r[2]["day1"].is_null());

    const Json& sessions = s["sessions"];
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions[0], Json({{"day", collect::DayText(kDay0 / kDay)}, {"sessions", 2}, {"installs", 2}}));
    EXPECT_EQ(sessions[1],
              Json({{"day", collect::DayText(kDay0 / kDay + 1)}, {"sessions", 2}, {"installs", 2}}));
    EXPECT_EQ(sessions[2]["sessions"], 3);
    EXPECT_EQ(s["totals"]["installs"], 4);
    EXPECT_EQ(collect::DayText(0), "1970-01-01");
    EXPECT_EQ(collect::DayText(20454), "2026-01-01");
}

} // namespace
