// The interface through the headless runner with the scripts of tests/scenarios/ui, on the game
// scene (assets/scenes/game.json), runner and level included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/StoreCommand.h"
#include "app/headless/HeadlessRunner.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/HeadlessRun.h"

namespace {

using Json = nlohmann::json;

// The scripts are found under the source tree, so a run doesn't depend on the folder the tests are
// started from.
const std::string kSource = TB_SOURCE_DIR;

using tests::ReadAll;

struct ScenarioRun : tests::HeadlessRun {
    // Gives null both when the trace has no n-th store record and when that record lacks the key,
    // so a test can use is_null() to show that a key was not written. Records count from 0.
    Json Stored(int n, const std::string& key) const {
        const Json s = Nth("store", n);
        return s.is_null() || !s["entries"].contains(key) ? Json() : s["entries"][key]["value"];
    }
};

class UiScenarioTest : public ::testing::Test {
protected:
    // Seeds the store with an integer through the store command, in the folder that the runs then
    // read, so call it before Play. The ASSERT inside leaves only this helper: after a failure the
    // test is marked failed but goes on.
    void Store(const std::string& key, const std::string& value) {
        std::ostringstream out, err;
        ASSERT_EQ(RunStoreCommand({"set", key, "int", value}, data(), out, err), 0) << err.str();
    }
    std::string data() const { return dir_ / "data"; }

    // The script's name doubles as the tag, so playing the same script twice in one test would use
    // the same log and trace paths again.
    ScenarioRun Play(const std::string& script, bool dev = false) {
        return PlayFile(kSource + "/tests/scenarios/ui/" + script + ".script", script, dev);
    }
    // scriptPath: any script file; tag names the run's log and trace.
    ScenarioRun PlayFile(const std::string& scriptPath, const std::string& tag, bool dev = false) {
        const std::string log = dir_ / (tag + ".log");
        const std::string trace = dir_ / (tag + ".trace");
        std::vector<std::string> args = {"--headless", "--scene",  "game",    "--seed", "7",
                                         "--data-dir", data(),     "--log",   log,      "--trace",
                                         trace,        "--script", scriptPath};
        if (dev) args.push_back("--dev");
        ScenarioRun run;
        // RunAndRead returns the base type, which does not convert to ScenarioRun, so only the
        // base part is assigned. ScenarioRun has no data of its own, so nothing stays unset.
        static_cast<tests::HeadlessRun&>(run) = tests::RunAndRead(args, log, trace);
        return run;
    }

    // GoogleTest builds a new fixture for each test, so seeded values are shared by the runs
    // within one test but not between tests.
    engine::testing::TempDirectory dir_;
};

// Reads a field from either form of dump. One with "fields" at the top holds a single component,
// such as GameMotor, and the component argument is ignored (callers pass ""). A dump of an object
// path holds its components by name, and the named one must be there, since operator[] on a const
// Json has no fallback. A missing field gives null.
Json Field(const Json& dump, const std::string& component, const std::string& field) {
    if (dump.contains("fields")) return dump["fields"].value(field, Json());
    return dump["components"][component].value(field, Json());
}

TEST_F(UiScenarioTest, LaunchExitAndPlayAgain) {
    const ScenarioRun run = Play("launch_exit");
    ASSERT_EQ(run.code, 0) << run.err;
    const int hidden = run.Index("<color='yellow'>ViewLoadingController OnHide</color>");
    const int shown = run.Index("<color='green'>ViewPlayController OnShow</color>");
    // Without this check, a negative index for a missing hide line would let the order check below
    // pass by itself.
    ASSERT_GE(hidden, 0);
    EXPECT_GT(shown, hidden);
    EXPECT_EQ(Field(run.Nth("dump", 0, "/UI/Play/TopBar/LevelFrom"), "Text", "text"), "CHAPTER 1");
    EXPECT_TRUE(run.Logged("<color='green'>ViewMainController OnShow</color>"));
    // Dumps are numbered per object, so this is the first dump of GameMotor, however many dumps of
    // other objects came before it.
    EXPECT_EQ(Field(run.Nth("dump", 0, "GameMotor"), "", "gameState"), "READY_TO_RUN");
    EXPECT_EQ(Field(run.Nth("dump", 1, "GameMotor"), "", "gameState"), "PLAYING");
}

TEST_F(UiScenarioTest, FailShowsTheLosePanelAndRematchKeepsTheLevel) {
    const ScenarioRun run = Play("fail_rematch", true);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.Nth("dump", 0, "/UI/Finish/LosePanel")["active"], true);
    EXPECT_EQ(run.Nth("dump", 0, "/UI/Finish/WinPanel")["active"], false);
    // A loss leaves the level at 1, whereas each win moves it on by one.
    EXPECT_EQ(Field(run.Nth("dump", 0, "LevelData"), "", "nLevelNumber"), 1);
}

TEST_F(UiScenarioTest, ThreeWinsStoreTheUnlockProgression) {
    const ScenarioRun run = Play("wins", true);
    ASSERT_EQ(run.code, 0) << run.err;
    // The fill is the part of the blade picture still covered: 0.5 after the first win means 50
    // percent unlocked. The second win completes the blade, so the store already holds the next
    // picture, fully covered (1.0) at 0 percent. The third leaves 0.67 covered, which is 33
    // percent.
    const float fills[] = {0.5f, 1.0f, 0.67f};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(run.Stored(i, "FillAmount").get<float>(), fills[i], 1e-4f) << i;
    EXPECT_EQ(run.Stored(0, "UnlockPercent"), 50);
    EXPECT_EQ(run.Stored(1, "UnlockPercent"), 0);
    // 1 - 0.67 is about 33 percent; 34 is accepted too, so that a float rounded up still passes.
    const int third = run.Stored(2, "UnlockPercent").get<int>();
    EXPECT_TRUE(third == 33 || third == 34) << third;
    // Three wins from level 1 lead to level 4.
    EXPECT_TRUE(run.Logged("CURRENT LEVEL4"));
}

TEST_F(UiScenarioTest, UpgradeWithEnoughDiamonds) {
    // With level 1 finished the run starts on level 2. Level 1 would show the tutorial in place of
    // the upgrade panel, and there would be no card to tap.
    Store("Stats_MaxFinishedLevel", "1");
    Store("diamond", "15");
    const ScenarioRun run = Play("upgrades");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.Nth("dump", 0, "/UI/Play/UpgradePanel/Damage/DisabledBackground")["active"], false);
    // 15 diamonds less the price of 10.
    EXPECT_EQ(run.Stored(0, "diamond"), 5);
    EXPECT_EQ(run.Stored(0, "DamageLevel"), 2);
    // The card's number is one above the stored level: 2 in the store reads as 3 here.
    EXPECT_EQ(Field(run.Nth("dump", 0, "/UI/Play/UpgradePanel/Damage/Number"), "Text", "text"), "3");
    EXPECT_EQ(Field(run.Nth("dump", 0, "/UI/Play/Diamonds/Count"), "Text", "text"), "5");
}

TEST_F(UiScenarioTest, UpgradeWithTooFewDiamonds) {
    Store("Stats_MaxFinishedLevel", "1");
    // One diamond short of the price of 10, the closest amount that must still be refused.
    Store("diamond", "9");
    const ScenarioRun run = Play("upgrades");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.Nth("dump", 0, "/UI/Play/UpgradePanel/Damage/DisabledBackground")["active"], true);
    EXPECT_TRUE(run.Logged("Damage cost: 10"));
    EXPECT_EQ(run.Stored(0, "diamond"), 9);
    // Null means that the refused purchase wrote no level at all, not that it wrote the old one
    // again.
    EXPECT_TRUE(run.Stored(0, "DamageLevel").is_null());
    EXPECT_EQ(Field(run.Nth("dump", 0, "/UI/Play/UpgradePanel/Damage/Number"), "Text", "text"), "1");
}

// Where the upgrade panel takes taps: only on its cards. A card that cannot sell shakes and tells its
// price; a tap on the panel between the cards is the run's first press.
TEST_F(UiScenarioTest, UnaffordableCardShakesAndTheRestOfThePanelStartsTheRun) {
    Store("Stats_MaxFinishedLevel", "1");
    Store("diamond", "9");
    const ScenarioRun run = Play("panel_taps");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string card = "/UI/Play/UpgradePanel/Damage";
    // The card is dumped three times: at rest, during the shake and after it. Only x may differ in
    // the second, and the third must match the first exactly.
    const Json home = Field(run.Nth("dump", 0, card), "UiRect", "anchoredPosition");
    const Json shaken = Field(run.Nth("dump", 1, card), "UiRect", "anchoredPosition");
    EXPECT_NE(shaken[0], home[0]) << "the card swings sideways";
    EXPECT_EQ(shaken[1], home[1]);
    EXPECT_EQ(Field(run.Nth("dump", 2, card), "UiRect", "anchoredPosition"), home) << "and comes to rest";
    const Json hint = run.Nth("dump", 0, card + "/Hint");
    EXPECT_EQ(hint["active"], true);
    // The hint names the whole price of 10, not the single diamond that is missing.
    EXPECT_EQ(Field(hint, "Text", "text"), "NEED 10 TO BUY");
    EXPECT_EQ(run.Nth("dump", 1, card + "/Hint")["active"], false) << "the hint goes after a moment";
    EXPECT_EQ(Field(run.Nth("dump", 0, "PlayerController"), "", "CurrentState"), "IdleState");
    // Between the cards: the run starts and the panel goes.
    EXPECT_EQ(Field(run.Nth("dump", 1, "PlayerController"), "", "CurrentState"), "RunState");
    EXPECT_EQ(run.Nth("dump", 0, "/UI/Play/UpgradePanel")["active"], false);
    // Neither the refused tap nor the press that started the run spent anything.
    EXPECT_EQ(run.Stored(0, "diamond"), 9);
    EXPECT_TRUE(run.Stored(0, "DamageLevel").is_null());
}

// With the panel up, the run's first press may land anywhere in the lower half of the screen, where a
// thumb rests when the player looks at the runner: no card stands there, so each of these presses
// starts the run.
TEST_F(UiScenarioTest, APressInTheLowerHalfStartsTheRunWithThePanelUp) {
    Store("Stats_MaxFinishedLevel", "1");
    Store("diamond", "9");
    // Positions are fractions of the screen with y growing downwards, so the lower half is y above
    // 0.5. The points cover the middle, both sides and nearly the bottom edge.
    const struct {
        float x, y;
    } presses[] = {{0.5f, 0.56f}, {0.5f, 0.86f}, {0.185f, 0.86f}, {0.815f, 0.86f},
                   {0.3f, 0.6f},  {0.7f, 0.92f}, {0.5f, 0.97f},   {0.1f, 0.75f}};
    int n = 0;
    for (const auto& p : presses) {
        // Each press gets its own tag, so its script, log and trace do not overwrite those of the
        // press before.
        const std::string tag = "press" + std::to_string(n++);
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete on disk before PlayFile reads it. The panel is dumped ahead of the press in
        // frame 40, which shows that it was up when the finger came down; the player's state is
        // read in frame 43, after the release in 42.
        std::ofstream(dir_ / (tag + ".script")) << "40 dump /UI/Play/UpgradePanel\n40 down " << p.x << " "
                                                << p.y << "\n42 up\n43 dump PlayerController\n43 quit\n";
        const ScenarioRun run = PlayFile(dir_ / (tag + ".script"), tag);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.Nth("dump", 0, "/UI/Play/UpgradePanel")["active"], true) << p.x << " " << p.y;
        EXPECT_EQ(Field(run.Nth("dump", 0, "PlayerController"), "", "CurrentState"), "RunState")
            << p.x << " " << p.y;
    }
}

TEST_F(UiScenarioTest, AudioAndHapticsButtons) {
    const ScenarioRun run = Play("settings");
    ASSERT_EQ(run.code, 0) << run.err;
    // The first store record has music and effects off, the second has them on again. Vibration is
    // off in the second, so the switches are stored independently. Off is 0 and on is 1.
    EXPECT_EQ(run.Stored(0, "MusicEnabled"), 0);
    EXPECT_EQ(run.Stored(0, "SfxEnabled"), 0);
    EXPECT_EQ(run.Stored(1, "MusicEnabled"), 1);
    EXPECT_EQ(run.Stored(1, "SfxEnabled"), 1);
    EXPECT_EQ(run.Stored(1, "VibrationEnabled"), 0);
}

TEST_F(UiScenarioTest, DeveloperMenuOpensOnTheFifthPressAndFreezesTime) {
    const ScenarioRun run = Play("developer_menu");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.Nth("dump", 0, "/UI/Play/CheatMenu")["active"], false);
    EXPECT_EQ(run.Nth("dump", 1, "/UI/Play/CheatMenu")["active"], true);
    EXPECT_EQ(run.Nth("dump", 2, "/UI/Play/CheatMenu")["active"], false);
    // A runner that moved between the two dumps would report another position, so equal ones show
    // that time stood still.
    EXPECT_EQ(run.Nth("dump", 0, "Player")["position"], run.Nth("dump", 1, "Player")["position"]);
}

TEST_F(UiScenarioTest, PauseFreezesTheRunnerUntilResume) {
    const ScenarioRun run = Play("pause");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Field(run.Nth("dump", 0, "GameMotor"), "", "gameState"), "PLAYING");
    const Json paused = run.Nth("dump", 0, "Player")["position"];
    EXPECT_EQ(run.Nth("dump", 1, "Player")["position"], paused);
    // The last dump must differ, or a runner that never moves at all would pass the check above.
    EXPECT_NE(run.Nth("dump", 2, "Player")["position"], paused);
}

TEST_F(UiScenarioTest, MotionSwitchStoresReducedMotionAndSaysSo) {
    const ScenarioRun run = Play("motion");
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string label = "/UI/Play/SettingsPanel/Panel/Motion/Label";
    EXPECT_EQ(Field(run.Nth("dump", 0, label), "Text", "text"), "SHAKE & FLASH: ON");
    // The stored value is the reverse of the label: ReducedMotion 1 goes with "SHAKE & FLASH:
    // OFF", and 0 with ON.
    EXPECT_EQ(run.Stored(0, "ReducedMotion"), 1);
    EXPECT_EQ(Field(run.Nth("dump", 1, label), "Text", "text"), "SHAKE & FLASH: OFF");
    EXPECT_EQ(run.Stored(1, "ReducedMotion"), 0);
    EXPECT_EQ(Field(run.Nth("dump", 2, label), "Text", "text"), "SHAKE & FLASH: ON");
}

} // namespace
