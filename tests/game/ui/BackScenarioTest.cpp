// Back (Escape, and the web's back gesture, which the page hands to the game as Escape) through the
// headless runner with the scripts of tests/scenarios/back: it pauses and resumes a run through the
// game's own pause path, closes an open panel without touching the run, and does nothing on the
// main and finish views.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/engine/store/TempDirectory.h"
#include "tests/support/HeadlessRun.h"

namespace {

using Json = nlohmann::json;

const std::string kSource = TB_SOURCE_DIR;
const std::string kPause = "<color='cyan'>GameMotor.PauseGame</color>";
const std::string kResume = "<color='cyan'>GameMotor.ResumeGame</color>";

// gtest builds a new fixture for each test, so a test starts with an empty directory of its own
// and sees no values stored by another.
class BackScenarioTest : public ::testing::Test {
protected:
    // Plays one script of tests/scenarios/back with seed 7 and reads its log and trace back. Both
    // file names come from the script's name and the data directory is shared, so a second call in
    // one test would meet the values stored by the first.
    tests::HeadlessRun Play(const std::string& script, bool dev = false) {
        const std::string log = dir_ / (script + ".log");
        const std::string trace = dir_ / (script + ".trace");
        std::vector<std::string> args = {"--headless",
                                         "--scene",
                                         "game",
                                         "--seed",
                                         "7",
                                         "--data-dir",
                                         dir_ / "data",
                                         "--log",
                                         log,
                                         "--trace",
                                         trace,
                                         "--script",
                                         kSource + "/tests/scenarios/back/" + script + ".script"};
        if (dev) args.push_back("--dev");
        return tests::RunAndRead(args, log, trace);
    }
    engine::testing::TempDirectory dir_;
};

std::string State(const tests::HeadlessRun& run, int n) {
    return run.Nth("dump", n, "GameMotor")["fields"].value("gameState", "");
}

// The index n counts from 0. A missing dump is null, and value() throws on null, so it fails the
// test and cannot pass for an inactive object.
bool Active(const tests::HeadlessRun& run, const std::string& object, int n) {
    return run.Nth("dump", n, object).value("active", false);
}

TEST_F(BackScenarioTest, PausesARunAndResumesItThroughThePausePath) {
    const tests::HeadlessRun run = Play("run");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.FrameOf(kPause), 60);
    EXPECT_EQ(State(run, 0), "PAUSED");
    EXPECT_TRUE(Active(run, "/UI/Play/PauseOverlay", 0));
    // Compared exactly, without a tolerance: a frozen runner must not drift at all.
    EXPECT_EQ(run.Nth("dump", 1, "Player")["position"], run.Nth("dump", 0, "Player")["position"])
        << "the paused runner moved";
    EXPECT_EQ(run.FrameOf(kResume), 90);
    EXPECT_EQ(State(run, 1), "PLAYING");
    EXPECT_FALSE(Active(run, "/UI/Play/PauseOverlay", 1));
    EXPECT_NE(run.Nth("dump", 2, "Player")["position"], run.Nth("dump", 1, "Player")["position"])
        << "the resumed runner stood still";
}

TEST_F(BackScenarioTest, ClosesTheOpenPanelAndLeavesTheRunAlone) {
    const tests::HeadlessRun run = Play("panels");
    ASSERT_EQ(run.code, 0) << run.err;
    // The first dump proves that the panel was open; without it, the check for a closed panel
    // would also pass if the script had never opened one.
    EXPECT_TRUE(Active(run, "/UI/Play/SettingsPanel", 0));
    EXPECT_FALSE(Active(run, "/UI/Play/SettingsPanel", 1));
    EXPECT_TRUE(Active(run, "/UI/Play/CheatMenu", 0));
    EXPECT_FALSE(Active(run, "/UI/Play/CheatMenu", 1));
    EXPECT_EQ(State(run, 0), "PLAYING");
    EXPECT_EQ(State(run, 1), "PLAYING");
    // The two dumps of the state would miss a pause that was resumed between them, so the log must
    // hold neither line.
    EXPECT_EQ(run.Count(kPause), 0);
    EXPECT_EQ(run.Count(kResume), 0);
    EXPECT_NE(run.Nth("dump", 1, "Player")["position"], run.Nth("dump", 0, "Player")["position"])
        << "game time stayed frozen after the panels closed";
}

TEST_F(BackScenarioTest, DoesNothingOnTheMainAndFinishViews) {
    const tests::HeadlessRun run = Play("main_view", true);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(State(run, 0), "READY_TO_RUN");
    EXPECT_FALSE(Active(run, "/UI/Play/PauseOverlay", 0));
    EXPECT_EQ(State(run, 1), "FINISHED");
    EXPECT_FALSE(Active(run, "/UI/Play/PauseOverlay", 1));
    // Still FINISHED in the last dump: the finish view was not left.
    EXPECT_EQ(State(run, 2), "FINISHED");
    EXPECT_EQ(run.Count(kPause), 0);
    EXPECT_EQ(run.Count(kResume), 0);
    // The checks for absent log lines would also pass on a run that stopped too soon, so the last
    // trace record must be from frame 240.
    EXPECT_EQ(run.trace.back().value("frame", 0), 240) << "the run ended early";
}

} // namespace
