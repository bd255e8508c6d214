// The real game scene (assets/scenes/game.json) through the headless runner with the scripts of
// tests/scenarios/game: starting a run, the throw cycle, a loss against a standing enemy, a win in
// the gauntlet, the gates that add blades, diamonds, the camera rig, the stored play statistics
// and the byte-for-byte repeatability of a whole game. The loss and the gates play on layouts of
// their own (tests/scenarios/game/*_levels.json), the win on the authored level 1. Seed 7, 60
// frames a second.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/StoreCommand.h"
#include "app/headless/HeadlessRunner.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/LevelsFixture.h"

namespace {

using Json = nlohmann::json;

// Each test plays one script in a full headless run and then judges only what the run left behind:
// its exit code, its log lines with their frames, and its trace of dumps, store contents and
// haptic cues. Play starts a run and returns a GameRun, whose helpers pick out the n-th dump or
// store line, so the indexes used in a test depend on the order in which its script asks for them.
// Runs of one test share a data directory, so a second run continues from what the first one
// stored. A scene reader set for each test can swap in a different level layout before the scene
// is loaded.
const std::string kSource = TB_SOURCE_DIR;

// Adds lookups in the trace to the shared result of a headless run. Both count from 0 and report a
// missing entry as a test failure, not by throwing.
struct GameRun : tests::HeadlessRun {
    // The n-th dump of a component type or an object name, in order.
    Json Dump(const std::string& name, int n = 0) const {
        Json dump = Nth("dump", n, name);
        if (dump.is_null()) {
            ADD_FAILURE() << "no dump " << n << " of " << name;
            // An empty object lets the test go on to its other checks after the failure is
            // recorded.
            return Json::object();
        }
        return dump;
    }
    // The stored entries of the n-th store line, key -> value.
    Json Stored(int n = 0) const {
        // The count goes down only on store lines, because the kind is tested first. With n = 1
        // the first store line is passed over and the second is returned.
        for (const Json& j : trace) {
            if (j["kind"] != "store" || n-- != 0) continue;
            Json values = Json::object();
            // Keeps just the value of each entry, so tests can compare a key with a plain number.
            for (const auto& [key, entry] : j["entries"].items())
                values[key] = entry["value"];
            return values;
        }
        ADD_FAILURE() << "no store line";
        return Json::object();
    }
};

// Needs a dump that has a position; the third element is the distance along the level.
float Z(const Json& dump) {
    return dump["position"][2].get<float>();
}

class GameScenarioTest : public ::testing::Test {
protected:
    void Store(const std::string& key, const std::string& kind, const std::string& value) {
        std::ostringstream out, err;
        ASSERT_EQ(RunStoreCommand({"set", key, kind, value}, data(), out, err), 0) << err.str();
    }
    std::string data() const { return dir_ / "data"; }
    // A player who has won level 1 before: the first level's coach stays out of the run, so a
    // script that never throws meets its enemy at full speed.
    void Uncoached() { Store("Stats_TutorialPlayed", "int", "1"); }

    GameRun Play(const std::string& script) {
        // The counter gives each run its own files: playing "win" twice writes to win-0 and win-1,
        // and the second does not overwrite the first.
        const std::string tag = script + "-" + std::to_string(runs_++);
        const std::string log = dir_ / (tag + ".log");
        const std::string trace = dir_ / (tag + ".trace");
        GameRun run;
        // RunAndRead returns the base type, so its result is assigned to the base part of the
        // GameRun. The seed and the step of 1/60 s are fixed, and 3000 such frames are 50 seconds
        // of play.
        static_cast<tests::HeadlessRun&>(run) =
            tests::RunAndRead({"--headless", "--scene", "game", "--seed", "7", "--dt", "0.016666666666666666",
                               "--frames", "3000", "--data-dir", data(), "--log", log, "--trace", trace,
                               "--script", kSource + "/tests/scenarios/game/" + script + ".script"},
                              log, trace);
        return run;
    }

    // A player who holds from the start and never throws, on levels whose first lane enemy stands
    // past a lying diamond (tests/scenarios/game/lose.script).
    GameRun PlayTheLoss() {
        levels_.Use("tests/scenarios/game/late_enemy_levels.json");
        GameRun run = Play("lose");
        levels_.Use("");
        return run;
    }

    engine::testing::TempDirectory dir_;
    int runs_ = 0;
    tests::LevelsFixture levels_;
};

TEST_F(GameScenarioTest, APressStartsTheRun) {
    const GameRun run = Play("start_and_throw");
    ASSERT_EQ(run.code, 0) << run.err;
    // The script's press comes on frame 20 and takes effect within that same frame.
    EXPECT_EQ(run.FrameOf("Player entered RunState"), 20);
    // The script dumps the player three times: before the press, then on frames 30 and 90.
    EXPECT_EQ(run.Dump("Player", 0)["components"]["PlayerController"]["CurrentState"], "IdleState");
    const Json running = run.Dump("Player", 2);
    EXPECT_EQ(running["components"]["PlayerController"]["CurrentState"], "RunState");
    EXPECT_EQ(running["components"]["PlayerController"]["bIsEnabled"], true);
    // 7 units a second: 60 frames of running between the dumps of frames 30 and 90.
    EXPECT_NEAR(Z(running) - Z(run.Dump("Player", 1)), 7.0f, 0.05f);
    EXPECT_GT(Z(run.Dump("Player", 1)), Z(run.Dump("Player", 0)));
}

TEST_F(GameScenarioTest, AHoldAndReleaseThrowsAndTheBladeComesBackAboutFourSecondsLater) {
    const GameRun run = Play("start_and_throw");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.FrameOf("Projectile entered ThrowState"), 20);
    const int thrown = run.FrameOf("Projectile entered ThrowedState");
    EXPECT_EQ(thrown, 40);
    const int waiting = run.FrameOf("Projectile entered WaitForPullState");
    const int pulled = run.FrameOf("Projectile entered PullState");
    const int back = run.FrameOf("Projectile entered IdleState", 2); // two entries on frame 1
    // A flight of two seconds at 60 frames a second. The one frame of tolerance is for a countdown
    // in floats that may end a frame late.
    EXPECT_NEAR(waiting - thrown, 120, 1);
    EXPECT_EQ(pulled, waiting + 1);
    // 120 frames of flight, one to change state and 120 of pulling make 241; the two countdowns
    // may each add one.
    EXPECT_GE(back - thrown, 241);
    EXPECT_LE(back - thrown, 243);
    int haptics = 0;
    for (const Json& j : run.trace)
        if (j["kind"] == "haptic" && j["cue"] == "MediumImpact") ++haptics;
    EXPECT_EQ(haptics, 2) << "one at the throw, one at the end of the pull";
}

TEST_F(GameScenarioTest, RunningIntoAStandingEnemyFailsTheLevel) {
    Uncoached();
    const GameRun run = PlayTheLoss();
    ASSERT_EQ(run.code, 0) << run.err;
    const int dead = run.FrameOf("Player entered DeadState");
    EXPECT_GT(dead, 200);
    EXPECT_EQ(run.FrameOf("Projectile entered ThrowedState"), -1) << "the finger never lifted";
    EXPECT_EQ(run.FrameOf("<color='purple'>LevelEventsManager OnLevelFailed</color>"), dead);
    EXPECT_EQ(run.FrameOf("Player entered LevelWinState"), -1);
    EXPECT_EQ(run.Dump("GameMotor")["fields"]["gameState"], "FINISHED");
    const Json stored = run.Stored(0);
    EXPECT_EQ(stored.value("Stats_PlayedGamesCount", Json()), 1);
    EXPECT_FALSE(stored.contains("Stats_MaxFinishedLevel"));
    EXPECT_TRUE(run.Logged("Total Play Duration: 0"));
    EXPECT_EQ(run.Dump("/UI/Finish/LosePanel/Cause")["components"]["Text"]["text"],
              "An enemy reached you - throw before it gets close");
    // The rematch keeps the level.
    EXPECT_EQ(run.Dump("LevelData")["fields"]["nLevelNumber"], 1);
    EXPECT_EQ(run.Dump("Player", 1)["components"]["PlayerController"]["CurrentState"], "IdleState");
}

TEST_F(GameScenarioTest, ALyingDiamondAddsToTheRunAndToTheStoredTotalAtTheEnd) {
    Uncoached();
    const GameRun run = PlayTheLoss();
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string count = "/UI/Play/Diamonds/Count";
    EXPECT_EQ(run.Dump(count, 0)["components"]["Text"]["text"], "0");
    EXPECT_EQ(run.Dump(count, 1)["components"]["Text"]["text"], "1") << "the run's count on the HUD";
    EXPECT_EQ(run.Dump("LevelController", 1)["fields"]["totalDiamondAmount"], 0) << "not before the end";
    EXPECT_EQ(run.Stored(0).value("diamond", Json()), 1);
    EXPECT_EQ(run.Dump("LevelController", 2)["fields"]["totalDiamondAmount"], 1);
    int grabbed = 0;
    for (const Json& j : run.trace)
        if (j["kind"] == "haptic" && j["cue"] == "LightImpact") ++grabbed;
    EXPECT_EQ(grabbed, 1);
}

TEST_F(GameScenarioTest, TheCameraTrailsTheRunnerAndIsResetOnANewGame) {
    Uncoached();
    const GameRun run = PlayTheLoss();
    ASSERT_EQ(run.code, 0) << run.err;
    const Json start = run.Dump("CameraRig", 0);
    const std::vector<float> offset =
        start["components"]["CameraController"]["v3StartOffset"].get<std::vector<float>>();
    // Running at 7 units a second with a smooth time of 0.1 s: about 0.7 units behind the offset.
    const Json rig = run.Dump("CameraRig", 1);
    const Json runner = run.Dump("Player", 0);
    const float lag = Z(runner) + offset[2] - Z(rig);
    EXPECT_GT(lag, 0.3f);
    EXPECT_LT(lag, 1.2f);
    EXPECT_NEAR(rig["position"][1].get<float>(), runner["position"][1].get<float>() + offset[1], 0.01f);
    // The rematch puts the rig back where the first game started it.
    const Json again = run.Dump("CameraRig", 2);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(again["position"][axis].get<float>(), start["position"][axis].get<float>(), 0.05f)
            << axis;
    EXPECT_EQ(again["rotation"], start["rotation"]);
    EXPECT_LT(Z(run.Dump("Player", 1)), Z(runner));
}

TEST_F(GameScenarioTest, RunningIntoTheGauntletWinsAndStoresTheBestDistance) {
    const GameRun run = Play("win");
    ASSERT_EQ(run.code, 0) << run.err;
    const int won = run.FrameOf("Player entered LevelWinState");
    EXPECT_GT(won, 1550);
    EXPECT_EQ(run.FrameOf("Player entered DeadState"), -1);
    // Completion is reported on the frame of the win itself.
    EXPECT_EQ(run.FrameOf("<color='purple'>LevelEventsManager OnLevelCompleted</color>"), won);
    EXPECT_EQ(run.Dump("GameMotor")["fields"]["gameState"], "FINISHED");
    // The first gauntlet group stands where the gauntlet starts: a best distance of 0, written.
    const Json stored = run.Stored(0);
    // With nothing stored beforehand even a distance of 0 is written, so the key has to exist and
    // not merely read as 0.
    ASSERT_TRUE(stored.contains("WinPosZ"));
    EXPECT_FLOAT_EQ(stored["WinPosZ"].get<float>(), 0.0f);
    EXPECT_EQ(run.Dump("PlayerController")["fields"]["winPosition"], Json::array({0.0, 0.0, 0.0}));
    // From level 2 on the best-distance marker is shown.
    EXPECT_EQ(run.Dump("LevelData")["fields"]["nLevelNumber"], 2);
    EXPECT_EQ(run.Dump("/Level/Finish/Gauntlet/PersonalBest")["active"], true);
}

TEST_F(GameScenarioTest, AWinShortOfTheStoredBestKeepsItAndLevelTwoMarksIt) {
    // The win below reaches a distance of 0, which is less than 6, so neither the stored value nor
    // the runner's win position changes.
    Store("WinPosZ", "float", "6");
    const GameRun run = Play("win");
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_GT(run.FrameOf("Player entered LevelWinState"), 0);
    EXPECT_FLOAT_EQ(run.Stored(0)["WinPosZ"].get<float>(), 6.0f);
    EXPECT_EQ(run.Dump("PlayerController")["fields"]["winPosition"], Json::array({0.0, 0.0, 0.0}));
    // The marker stands 3.5 units left of the gauntlet, the stored distance into it.
    const Json gauntlet = run.Dump("/Level/Finish/Gauntlet");
    const Json marker = run.Dump("/Level/Finish/Gauntlet/PersonalBest");
    EXPECT_EQ(marker["active"], true);
    // Both checks are relative to the gauntlet, so they hold wherever the level places it.
    EXPECT_NEAR(marker["position"][0].get<float>() - gauntlet["position"][0].get<float>(), -3.5f, 1e-4f);
    EXPECT_NEAR(Z(marker) - Z(gauntlet), 6.0f, 1e-4f);
}

TEST_F(GameScenarioTest, WonAndLostGamesAreCountedInTheStoredStatistics) {
    const GameRun won = Play("win");
    ASSERT_EQ(won.code, 0) << won.err;
    const Json afterWin = won.Stored(0);
    EXPECT_EQ(afterWin.value("Stats_PlayedGamesCount", Json()), 1);
    EXPECT_EQ(afterWin.value("Stats_MaxFinishedLevel", Json()), 1);
    EXPECT_EQ(afterWin.value("Stats_LastFinishedLevel", Json()), 1);
    EXPECT_GE(afterWin.value("diamond", 0), 2) << "level 1's lying diamonds";
    EXPECT_TRUE(won.Logged("UpdatePlayerStats level:1"));

    // The same store then loses level 2: one more played game, the finished levels unchanged.
    const GameRun lost = PlayTheLoss();
    ASSERT_EQ(lost.code, 0) << lost.err;
    const Json afterLoss = lost.Stored(0);
    EXPECT_EQ(afterLoss.value("Stats_PlayedGamesCount", Json()), 2);
    EXPECT_EQ(afterLoss.value("Stats_MaxFinishedLevel", Json()), 1);
    EXPECT_EQ(afterLoss.value("Stats_LastFinishedLevel", Json()), 1);
    EXPECT_FALSE(lost.Logged("GameInstanceData: UpdatePlayerStats"));
    EXPECT_EQ(lost.Dump("LevelData")["fields"]["nLevelNumber"], 2);
}

TEST_F(GameScenarioTest, DualShotThenSpreadShotGatesGiveFourBlades) {
    levels_.Use("tests/scenarios/game/gate_levels.json");
    const GameRun run = Play("gates");
    ASSERT_EQ(run.code, 0) << run.err;
    const Json dual = run.Dump("ProjectileThrower", 0)["fields"];
    EXPECT_EQ(dual["objectsToThrow"].size(), 2u);
    EXPECT_EQ(dual["hasDualShot"], true);
    EXPECT_EQ(dual["hasSpreadShot"], false);
    EXPECT_EQ(dual["isHoldingTwoBlades"], true);
    const Json both = run.Dump("ProjectileThrower", 1)["fields"];
    EXPECT_EQ(both["objectsToThrow"].size(), 4u);
    EXPECT_EQ(both["hasDualShot"], true);
    EXPECT_EQ(both["hasSpreadShot"], true);
    EXPECT_EQ(both["CurrentState"], "ThrowState") << "still aiming with the finger down";
    EXPECT_EQ(run.Dump("Player")["components"]["PlayerController"]["CurrentState"], "RunState");
}

TEST_F(GameScenarioTest, TheSameGameTwiceGivesTheSameLogAndTrace) {
    const GameRun first = Play("win");
    ASSERT_EQ(first.code, 0) << first.err;
    // The first win saved a distance, diamonds and statistics and moved on to level 2. Without an
    // empty store the second game would start from those and could not match.
    std::filesystem::remove_all(data());
    const GameRun second = Play("win");
    ASSERT_EQ(second.code, 0) << second.err;
    // Two empty traces would be equal too, so this makes sure there is something to compare.
    EXPECT_FALSE(first.traceText.empty());
    // Compared as a plain condition so that a mismatch prints the short message and not both
    // complete texts.
    EXPECT_TRUE(first.logText == second.logText) << "the logs differ";
    EXPECT_TRUE(first.traceText == second.traceText) << "the traces differ";
}

} // namespace
