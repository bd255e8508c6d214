// The first-time funnel: its steps read off a small trace of the game's own lines, and the
// command end to end on a tiny batch (two first-timers, two seeds, level 1).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/balance/BalanceCommand.h"
#include "app/balance/FunnelSteps.h"
#include "tests/engine/store/TempDirectory.h"

namespace {

using balance::FunnelStep;

// The line is pasted into the JSON unescaped, so it must hold no double quote or backslash. The
// prepare line below qualifies because its colour tag uses single quotes.
std::string Log(int frame, const std::string& line) {
    return "{\"frame\":" + std::to_string(frame) + ",\"kind\":\"log\",\"line\":\"" + line + "\"}";
}
// The level travels as a string in args, after the status, and not as a JSON number.
std::string Progression(int frame, const std::string& status, int level) {
    return "{\"frame\":" + std::to_string(frame) + ",\"kind\":\"analytics\",\"args\":[\"" + status + "\",\"" +
           std::to_string(level) + "\"],\"event\":\"progression\",\"service\":\"gameanalytics\"}";
}
std::string Sound(int frame, const std::string& clip) {
    return "{\"frame\":" + std::to_string(frame) + ",\"kind\":\"sfx\",\"clip\":\"" + clip +
           "\",\"event\":\"oneshot\",\"source\":\"/Managers/AudioManager\",\"volume\":1}";
}

TEST(FunnelSteps, ReadsEachStepFromTheGamesOwnLines) {
    balance::FunnelSteps steps;
    steps.UpgradeLevels(3, 0.0); // a fresh install: every upgrade at level 1
    const std::string prepare = "<color='cyan'>GameMotor.PrepareNewGame</color>";
    // Frames are the seconds times 60, so 2.5 s is frame 150. A "complete" carries the level that
    // follows the one won: complete 2 at 9.0 s is the win of level 1, while "start" and "fail"
    // name the level being played. The line that is not JSON and the progression with empty args
    // must both be passed over without disturbing the steps.
    const std::pair<double, std::string> trace[] = {
        {0.5, Log(30, prepare)},
        {1.0, Log(60, "Player entered IdleState")},
        {1.0, Progression(60, "start", 1)}, // the first touch, on the play screen
        {2.5, Log(150, "Player entered RunState")},
        {2.6, Log(156, "Projectile entered ThrowState")}, // aiming is not a throw
        {2.9, Log(174, "Projectile entered ThrowedState")},
        {3.5, Sound(210, "Sfx_BladeReturn")},
        {4.0, Sound(240, "Sfx_Hit")},
        {5.0, Sound(300, "Sfx_GauntletKill")},
        {5.5, Sound(330, "Sfx_Kill")},
        {5.6, "not json"},
        {5.7, "{\"frame\":342,\"kind\":\"analytics\",\"args\":[],\"event\":\"progression\",\"service\":"
              "\"gameanalytics\"}"},
        {6.0, Progression(360, "fail", 1)},
        {6.5, Log(390, prepare)},
        {7.0, Progression(420, "start", 1)},
        {7.0, Log(420, "Player entered RunState")},
        {9.0, Progression(540, "complete", 2)},
        {9.5, Log(570, prepare)},
        {10.5, Progression(630, "start", 2)}, // the press on a card at 9.8 s bought; this one starts
        {10.5, Log(630, "Player entered RunState")},
        {12.0, Progression(720, "complete", 3)},
        {12.5, Log(750, prepare)},
        {13.0, Progression(780, "start", 3)}, // and the run never starts
        {20.0, Progression(1200, "fail", 3)},
        {20.5, Log(1230, prepare)}, // never touched
    };
    // The player's presses, as the referee sees them.
    const double presses[] = {0.2, 1.0, 3.0, 7.0, 9.8, 10.5, 13.0};
    size_t pressed = 0;
    for (const auto& [t, line] : trace) {
        // Presses and lines are merged by time, a press going in ahead of a line with the same
        // stamp. The press at 1.0 thus arrives before the start logged at 1.0, and the one at 9.8
        // falls after the prepare at 9.5, which makes it the third game's first press.
        for (; pressed < std::size(presses) && presses[pressed] <= t; ++pressed)
            steps.FingerDown(presses[pressed]);
        steps.See(line, t);
        // Exact comparison works here because t is copied from the same literals in the trace. The
        // unchanged sum of 3 at 9.5 must not count as an upgrade; the rise to 4 does. Two lines
        // carry 10.5, so the 4 is reported twice and the step has to keep its first time.
        if (t == 9.5) steps.UpgradeLevels(3, t);
        if (t == 10.5) steps.UpgradeLevels(4, t);
    }
    // The press at 0.2 does not count as the first touch; the step comes with the progression
    // start at 1.0.
    EXPECT_EQ(steps.At(FunnelStep::FirstTouch), 1.0);
    EXPECT_EQ(steps.At(FunnelStep::RunStarted), 2.5);
    EXPECT_EQ(steps.At(FunnelStep::FirstThrow), 2.9);
    EXPECT_EQ(steps.At(FunnelStep::FirstHit), 4.0);
    EXPECT_EQ(steps.At(FunnelStep::FirstKill), 5.0); // the gauntlet's kill counts as a kill
    EXPECT_EQ(steps.At(FunnelStep::Level1Won), 9.0); // the fail before it is no win
    EXPECT_EQ(steps.At(FunnelStep::FirstUpgrade), 10.5);
    EXPECT_EQ(steps.At(FunnelStep::Level2Won), 12.0);
    // A step that was not reached reads -1. Level 3 was started but ended in a fail.
    EXPECT_EQ(steps.At(FunnelStep::Level3Won), -1.0);
    EXPECT_EQ(steps.At(FunnelStep::Level5Won), -1.0);
    EXPECT_EQ(steps.levelsWon(), 2);

    // One game a prepare: its first press (a press before the first prepare is the boot's), the
    // game's first touch and the run's start.
    struct Game {
        // Tap and touch differ in the third game, where the press at 9.8 bought an upgrade and the
        // one at 10.5 started play. The fourth was touched but never ran, and the last, prepared
        // at 20.5, keeps level 0 and -1 throughout.
        int level;
        double tap, touch, run;
    } games[] = {
        {1, 1.0, 1.0, 2.5}, {1, 7.0, 7.0, 7.0}, {2, 9.8, 10.5, 10.5}, {3, 13.0, 13.0, -1.0}, {0, -1, -1, -1}};
    // The trace holds five prepares, at 0.5, 6.5, 9.5, 12.5 and 20.5. The count is asserted
    // because the loop indexes games() by the expected table.
    ASSERT_EQ(steps.games().size(), std::size(games));
    for (size_t i = 0; i < std::size(games); ++i) {
        const balance::FunnelGame& g = steps.games()[i];
        EXPECT_EQ(g.level, games[i].level) << "game " << i;
        EXPECT_EQ(g.tapAt, games[i].tap) << "game " << i;
        EXPECT_EQ(g.touchAt, games[i].touch) << "game " << i;
        EXPECT_EQ(g.runAt, games[i].run) << "game " << i;
    }
}

TEST(Funnel, CommandWritesItsTablesForATinyBatch) {
    engine::testing::TempDirectory dir;
    std::ostringstream out, err;
    ASSERT_EQ(RunBalance({"funnel", "--policies", "tapper,holder", "--seeds", "2", "--levels", "1-1", "-j",
                          "2", "--out", dir / "funnel"},
                         out, err),
              0)
        << err.str();
    std::ifstream json(dir / "funnel/funnel.json");
    // With exceptions turned off, a missing or malformed file yields a discarded value, which the
    // is_object check turns into a plain test failure.
    const nlohmann::json summary = nlohmann::json::parse(json, nullptr, false);
    ASSERT_TRUE(summary.is_object());
    ASSERT_EQ(summary["policies"].size(), 2u);
    EXPECT_EQ(summary["policies"][0]["policy"], "tapper");
    EXPECT_EQ(summary["policies"][1]["policy"], "holder");
    for (const nlohmann::json& p : summary["policies"]) {
        EXPECT_EQ(p["players"], 2);
        // Asserted before steps 0 and 9 are indexed below.
        ASSERT_EQ(p["steps"].size(), static_cast<size_t>(balance::kFunnelSteps));
        const nlohmann::json& touch = p["steps"][0];
        EXPECT_EQ(touch["step"], "first_touch");
        EXPECT_EQ(touch["share"], 1.0) << p["policy"] << ": every player's first touch is taken";
        EXPECT_GT(touch["median_seconds"].get<double>(), 0.0);
        EXPECT_EQ(p["steps"][9]["share"], 0.0) << "level 5 is past the batch's last level";
        ASSERT_EQ(p["levels"].size(), 1u);
    }
    EXPECT_TRUE(summary["targets"].contains("tapper_first_kill_median_seconds"));

    std::ifstream csv(dir / "funnel/funnel.csv");
    std::string header, line;
    std::getline(csv, header);
    EXPECT_EQ(header, "policy,step,players,reached,share,loss,median_seconds");
    int rows = 0;
    while (std::getline(csv, line))
        rows += line.empty() ? 0 : 1;
    // One row per policy and step, reached or not; the header was consumed above and blank lines
    // are not counted.
    EXPECT_EQ(rows, 2 * balance::kFunnelSteps);
    EXPECT_TRUE(std::ifstream(dir / "funnel/funnel_levels.csv").good());
    EXPECT_TRUE(std::ifstream(dir / "funnel/games.csv").good());
}

TEST(Funnel, RefusesWhatItCannotPlay) {
    std::ostringstream out, err;
    // Bad arguments return 2. The err stream is shared by the three calls and accumulates, so the
    // unknown policy's name is looked for before the others add to it.
    EXPECT_EQ(RunBalance({"funnel", "--policies", "tapper,nobody", "--out", "/nonexistent"}, out, err), 2);
    EXPECT_NE(err.str().find("nobody"), std::string::npos);
    // A range starting at level 2 is refused, although 1-1 was accepted above.
    EXPECT_EQ(RunBalance({"funnel", "--levels", "2-3", "--out", "/nonexistent"}, out, err), 2);
    // An empty policy list is an error too, not a batch with nothing to play.
    EXPECT_EQ(RunBalance({"funnel", "--policies", "", "--out", "/nonexistent"}, out, err), 2);
}

} // namespace
