// Touches the game must not take for its own: taps on the interface (the settings gear before a
// run, the finish panel's PLAY) never start a run, aim or count as the run's first touch; a touch
// the platform interrupts drops the aim instead of throwing; and the settings panel shows the
// stored switches when it opens. Seed 7, 60 frames a second.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/cli/StoreCommand.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/HeadlessRun.h"

namespace {

const std::string kSource = TB_SOURCE_DIR;

class TouchScenarioTest : public ::testing::Test {
protected:
    tests::HeadlessRun Play(const std::string& script, bool dev = false) {
        const std::string log = dir_ / (script + ".log");
        const std::string trace = dir_ / (script + ".trace");
        std::vector<std::string> args = {
            "--headless", "--scene",    "game",
            "--seed",     "7",          "--frames",
            "3000",       "--data-dir", data(),
            "--log",      log,          "--trace",
            trace,        "--script",   kSource + "/tests/scenarios/input/" + script + ".script"};
        if (dev) args.push_back("--dev");
        return tests::RunAndRead(args, log, trace);
    }
    void Store(const std::string& key, const std::string& value) {
        std::ostringstream out, err;
        ASSERT_EQ(RunStoreCommand({"set", key, "int", value}, data(), out, err), 0) << err.str();
    }
    std::string data() const { return dir_ / "data"; }
    engine::testing::TempDirectory dir_;
};

TEST_F(TouchScenarioTest, ATapOnTheSettingsGearOpensThePanelAndNothingElse) {
    const tests::HeadlessRun run = Play("gear_tap");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.Nth("dump", 0, "/UI/Play/SettingsPanel")["active"], true);
    EXPECT_EQ(run.FrameOf("Player entered RunState"), 20) << "only the touch on the road starts the run";
    EXPECT_EQ(run.FrameOf("Projectile entered ThrowState"), 20);
    EXPECT_EQ(run.Count("<color='blue'>GA -> OnStartGame</color>"), 1);
    EXPECT_EQ(run.FrameOf("<color='blue'>GA -> OnStartGame</color>"), 20);
}

TEST_F(TouchScenarioTest, AFastClickOnTheFinishPanelsPlayStartsNoRun) {
    const tests::HeadlessRun run = Play("finish_play_tap", true);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.Count("<color='cyan'>GameMotor.PrepareNewGame</color>"), 2)
        << "PLAY prepared the next game";
    EXPECT_EQ(run.FrameOf("Player entered RunState"), -1);
    EXPECT_EQ(run.FrameOf("Projectile entered ThrowState"), -1);
    EXPECT_EQ(run.Nth("dump", 0, "PlayerController")["fields"]["CurrentState"], "IdleState");
}

TEST_F(TouchScenarioTest, AnInterruptedTouchDropsTheAimInsteadOfThrowing) {
    const tests::HeadlessRun run = Play("interrupted_aim");
    ASSERT_EQ(run.code, 0) << run.err;
    // The first touch aims at once and its release throws; the blade is back before frame 280.
    EXPECT_EQ(run.FrameOf("Projectile entered ThrowedState"), 25);
    EXPECT_EQ(run.FrameOf("Projectile entered ThrowState", 1), 280);
    EXPECT_EQ(run.FrameOf("<color='white'>GameMotor.SetState</color>: PAUSED"), 295);
    EXPECT_EQ(run.FrameOf("Projectile entered IdleState", 3), 311)
        << "the interrupted aim ends in the hand as play resumes";
    EXPECT_EQ(run.FrameOf("Projectile entered ThrowedState", 1), 325)
        << "only the resumed run's own release throws";
}

TEST_F(TouchScenarioTest, TheSettingsButtonsShowTheStoredSwitchesWhenThePanelOpens) {
    Store("MusicEnabled", "0");
    Store("SfxEnabled", "0");
    Store("VibrationEnabled", "0");
    const tests::HeadlessRun run = Play("settings_stored_off");
    ASSERT_EQ(run.code, 0) << run.err;
    const auto sprite = [&](const std::string& object, int n = 0) {
        return run.Nth("dump", n, object)["components"]["Image"]["sprite"];
    };
    EXPECT_EQ(sprite("/UI/Play/SettingsPanel/Panel/Audio"), "ui_audio_off");
    EXPECT_EQ(sprite("/UI/Play/SettingsPanel/Panel/Haptics"), "ui_haptics_off");
    EXPECT_EQ(sprite("/UI/Play/SettingsPanel/Panel/Audio", 1), "ui_audio_on");
    const nlohmann::json entries = run.Nth("store", 0)["entries"];
    EXPECT_EQ(entries["MusicEnabled"]["value"], 1);
    EXPECT_EQ(entries["SfxEnabled"]["value"], 1);
}

} // namespace
