// The boot scene through the headless runner: it hands over to the game scene (assets/scenes/game.json),
// whose music then follows the game state in the trace, and the developer's level keys answer only
// with --dev.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/HeadlessRunner.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/HeadlessRun.h"

namespace {

using Json = nlohmann::json;

const std::string kSource = TB_SOURCE_DIR;

using tests::ReadAll;

struct RunResult : tests::HeadlessRun {
    // "play Track_Menu_BackgroundMusic", ... for every music line, in order.
    std::vector<std::string> Music() const {
        std::vector<std::string> out;
        for (const Json& j : trace)
            if (j["kind"] == "music")
                out.push_back(j["event"].get<std::string>() + " " + j["clip"].get<std::string>());
        return out;
    }
};

class BootScenarioTest : public ::testing::Test {
protected:
    RunResult RunScript(const std::string& script, bool developer) {
        const std::string tag = script + (developer ? "-dev" : "");
        std::vector<std::string> args = {"--headless",
                                         "--scene",
                                         "boot",
                                         "--data-dir",
                                         dir_ / ("data-" + tag),
                                         "--script",
                                         kSource + "/tests/scenarios/boot/" + script,
                                         "--log",
                                         dir_ / (tag + ".log"),
                                         "--trace",
                                         dir_ / (tag + ".trace")};
        if (developer) args.push_back("--dev");
        RunResult run;
        static_cast<tests::HeadlessRun&>(run) =
            tests::RunAndRead(args, dir_ / (tag + ".log"), dir_ / (tag + ".trace"));
        return run;
    }

    engine::testing::TempDirectory dir_;
};

const char* const kFailed = "<color='purple'>LevelEventsManager OnLevelFailed</color>";
const char* const kCompleted = "<color='purple'>LevelEventsManager OnLevelCompleted</color>";

TEST_F(BootScenarioTest, BootHandsOverAndTheGameMusicFollowsTheState) {
    const RunResult run = RunScript("level_keys.script", false);
    ASSERT_EQ(run.code, 0) << run.err; // the dump found the game scene's helper
    EXPECT_GE(run.Count("Player entered IdleState"), 1) << "the game scene's runner is there";
    const std::vector<std::string> music = run.Music();
    ASSERT_GE(music.size(), 3u);
    EXPECT_EQ(music[0], "play Track_Menu_BackgroundMusic");
    EXPECT_EQ(music[1], "stop Track_Menu_BackgroundMusic");
    EXPECT_EQ(music[2], "play Track_InGame_Run_Normal");
    // Without developer mode the keys end nothing.
    EXPECT_EQ(run.Count(kFailed), 0);
    EXPECT_EQ(run.Count(kCompleted), 0);
}

TEST_F(BootScenarioTest, DeveloperKeysEndTheLevelOnlyInDeveloperMode) {
    const RunResult both = RunScript("level_keys.script", true);
    ASSERT_EQ(both.code, 0) << both.err;
    EXPECT_EQ(both.Count(kFailed), 1);
    EXPECT_EQ(both.Count(kCompleted), 0); // the completion in the same frame is ignored

    const RunResult win = RunScript("win_key.script", true);
    ASSERT_EQ(win.code, 0) << win.err;
    EXPECT_EQ(win.Count(kCompleted), 1);
    EXPECT_EQ(win.Count(kFailed), 0);
}

// The boot's authored fades and pause are short: the game takes the first touch within 2 s of launch.
TEST_F(BootScenarioTest, TheFirstTouchIsTakenWithinTwoSecondsOfLaunch) {
    const RunResult run = RunScript("first_tap.script", false);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_LT(run.FrameOf("<color='white'>GameMotor.SetState</color>: PLAYING"), 100);
    EXPECT_EQ(run.FrameOf("Player entered RunState"), 100);
}

} // namespace
