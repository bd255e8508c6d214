// The panels of the play screen on the authored UI: upgrade purchases with enough and too few
// diamonds, the audio and haptics switches of the settings panel, the developer menu opening on
// every fifth press, and the pause overlay freezing game time until it resumes (also when the
// window loses focus).
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/Focus.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cues/FeedbackEvents.h"
#include "game/ui/SettingsMenuController.h"
#include "game/ui/UpgradeMenuController.h"
#include "game/upgrades/UpgradesManager.h"
#include "tests/game/ui/UiScene.h"

namespace Korvel {
namespace {

using testing::UiScene;

const std::string kPlay = "/UI/Play";
// Ends in a slash so that a card's name can follow directly; Active() is also given it as it
// stands, for the panel itself.
const std::string kPanel = "/UI/Play/UpgradePanel/";

// A missing text yields a message with its path, so the comparison fails readably without touching
// a null pointer. It also differs from "", which keeps a test that expects an empty line from
// passing on an absent object.
std::string TextAt(UiScene& ui, const std::string& path) {
    const engine::ui::Text* t = ui.Get<engine::ui::Text>(path);
    return t ? t->text : "<no text at " + path + ">";
}

// Level 2 (the panel shows from level 2 on) with the given diamond total.
void StartLevelTwo(UiScene& ui, int diamonds) {
    // Level 1 as the highest finished level makes level 2 the one to play. Both values go into the
    // store before Load(), so the scene comes up with them.
    ui.store.SetInt("Stats_MaxFinishedLevel", 1);
    ui.store.SetInt("diamond", diamonds);
    ui.Load();
    ui.Frames(30);
}

// One purchase followed through the card, the diamond counter and the store: 15 diamonds less the
// price of 10 leave 5, which is too few for any further card.
TEST(PanelsSceneTest, BuyingDamageWithEnoughDiamonds) {
    UiScene ui;
    StartLevelTwo(ui, 15);
    ASSERT_TRUE(ui.Active(kPanel));
    for (const char* name : {"Damage", "Range", "Income"}) {
        EXPECT_EQ(TextAt(ui, kPanel + name + "/Number"), "1") << name;
        EXPECT_EQ(TextAt(ui, kPanel + name + "/Cost"), "10") << name;
        EXPECT_TRUE(ui.Active(kPanel + name + "/Background")) << name;
        EXPECT_FALSE(ui.Active(kPanel + name + "/DisabledBackground")) << name;
    }
    ASSERT_TRUE(ui.Press("UpgradesManager", "UpgradeAndSaveDamage"));
    // The card shows the damage, not the level: level 2 is stored below, and
    // UpgradeFormulas::Damage(2) is 3.
    EXPECT_EQ(TextAt(ui, kPanel + "Damage/Number"), "3");
    EXPECT_EQ(TextAt(ui, kPanel + "Damage/Cost"), "20");
    EXPECT_TRUE(ui.Active(kPanel + "Damage/DisabledBackground"));
    EXPECT_FALSE(ui.Active(kPanel + "Damage/Background"));
    // Range was not bought and still costs 10, but with 5 diamonds left it must change to disabled
    // too: a purchase refreshes the other cards as well.
    EXPECT_TRUE(ui.Active(kPanel + "Range/DisabledBackground"));
    EXPECT_EQ(TextAt(ui, kPlay + "/Diamonds/Count"), "5");
    // The default of -1 is never an expected value, so a key that was not written cannot pass for
    // a stored one.
    EXPECT_EQ(ui.store.GetInt("diamond", -1), 5);
    EXPECT_EQ(ui.store.GetInt("DamageLevel", -1), 2);
}

// 9 diamonds are one short of the price of 10, the nearest total that must be refused.
TEST(PanelsSceneTest, TooFewDiamondsBuyNothing) {
    UiScene ui;
    StartLevelTwo(ui, 9);
    for (const char* name : {"Damage", "Range", "Income"})
        EXPECT_TRUE(ui.Active(kPanel + name + "/DisabledBackground")) << name;
    // The press itself succeeds although the card looks disabled; the purchase is refused behind
    // it. The logged cost shows that the operation ran, so the unchanged values are not due to a
    // lost press.
    ASSERT_TRUE(ui.Press("UpgradesManager", "UpgradeAndSaveIncome"));
    EXPECT_TRUE(ui.Logged("Income cost: 10"));
    EXPECT_EQ(TextAt(ui, kPanel + "Income/Number"), "1");
    EXPECT_EQ(TextAt(ui, kPlay + "/Diamonds/Count"), "9");
    // A refused purchase writes nothing, not even the unchanged level.
    EXPECT_FALSE(ui.store.HasKey("IncomeLevel"));
}

TEST(PanelsSceneTest, FirstTouchHidesTheUpgradePanel) {
    UiScene ui;
    StartLevelTwo(ui, 15);
    ASSERT_TRUE(ui.Active(kPanel));
    // The controller is told of the first input directly, so no touch has to be simulated.
    ui.level->controller->OnFirstPlayerInput();
    EXPECT_FALSE(ui.Active(kPanel));
}

TEST(PanelsSceneTest, AudioAndHapticsButtonsSwitchTheSettings) {
    UiScene ui;
    ui.Load();
    ui.Frames(30);
    ASSERT_TRUE(ui.Press("SettingsMenuController", "ActivateSettingsMenu"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    const engine::ui::Image* audio = ui.Get<engine::ui::Image>(kPlay + "/SettingsPanel/Panel/Audio");
    const engine::ui::Image* haptics = ui.Get<engine::ui::Image>(kPlay + "/SettingsPanel/Panel/Haptics");

    // One button drives two stored switches, music and effects, which must change together.
    // Neither key is set beforehand, so a first press that stores 0 also shows that audio counts
    // as on by default.
    ASSERT_TRUE(ui.Press("SettingsMenuController", "AudioButton"));
    EXPECT_EQ(ui.store.GetInt("MusicEnabled", -1), 0);
    EXPECT_EQ(ui.store.GetInt("SfxEnabled", -1), 0);
    EXPECT_EQ(audio->sprite, "ui_audio_off");
    ASSERT_TRUE(ui.Press("SettingsMenuController", "AudioButton"));
    EXPECT_EQ(ui.store.GetInt("MusicEnabled", -1), 1);
    EXPECT_EQ(ui.store.GetInt("SfxEnabled", -1), 1);
    EXPECT_EQ(audio->sprite, "ui_audio_on");

    ASSERT_TRUE(ui.Press("SettingsMenuController", "HapticsButton"));
    EXPECT_EQ(ui.store.GetInt("VibrationEnabled", -1), 0);
    EXPECT_EQ(haptics->sprite, "ui_haptics_off");
    ASSERT_TRUE(ui.Press("SettingsMenuController", "HapticsButton"));
    EXPECT_EQ(ui.store.GetInt("VibrationEnabled", -1), 1);
    EXPECT_EQ(haptics->sprite, "ui_haptics_on");

    ASSERT_TRUE(ui.Press("SettingsMenuController", "DeactivateSettingsMenu"));
    EXPECT_FALSE(ui.Active(kPlay + "/SettingsPanel"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(PanelsSceneTest, DeveloperMenuOpensOnEveryFifthPressAndFreezesTime) {
    UiScene ui;
    ui.Load();
    ui.Frames(30);
    // The second round shows that the count starts again after the menu has opened: presses 1 to 4
    // do nothing and 5 opens it, then 6 to 9 do nothing and 10 opens it. A count that merely had
    // to reach five would open it on press 6.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(ui.Press("CheatMenuController", "ActivateCheatMenu"));
        EXPECT_FALSE(ui.Active(kPlay + "/CheatMenu")) << round;
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        ASSERT_TRUE(ui.Press("CheatMenuController", "ActivateCheatMenu"));
        EXPECT_TRUE(ui.Active(kPlay + "/CheatMenu")) << round;
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_FALSE(ui.Active(kPlay + "/TopBar"));
        const float frozen = engine::Time::time();
        // Frames still run while the menu is open, but game time must not advance with them.
        ui.Frames(10);
        EXPECT_EQ(engine::Time::time(), frozen);
        if (round == 0) {
            ASSERT_TRUE(ui.Press("CheatMenuController", "IncreaseDiamond"));
            EXPECT_EQ(TextAt(ui, kPlay + "/Diamonds/Count"), "10000");
        }
        ASSERT_TRUE(ui.Press("CheatMenuController", "DeactivateCheatMenu"));
        EXPECT_FALSE(ui.Active(kPlay + "/CheatMenu"));
        EXPECT_TRUE(ui.Active(kPlay + "/TopBar"));
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

// The cost hint of an unaffordable card: "{cost}" in the authored format becomes the price, once;
// a format without it is shown as written.
TEST(PanelsSceneTest, TheCostHintPutsThePriceWhereTheFormatSays) {
    UiScene ui;
    ui.Load();
    UpgradeMenuController* menu = ui.Get<UpgradeMenuController>(kPlay);
    ASSERT_NE(menu, nullptr);
    const struct {
        const char* format;
        int price;
        const char* hint;
    } cases[] = {
        {"NEED {cost} TO BUY", 10, "NEED 10 TO BUY"},
        {"{cost}", 1234, "1234"},
        {"{cost} / {cost}", 7, "7 / {cost}"},
        {"TOO DEAR", 20, "TOO DEAR"},
    };
    for (const auto& c : cases) {
        // The format is replaced on the loaded component and CostHint() is called directly, so one
        // scene serves all the cases and no card has to be unaffordable.
        menu->costHintFormat = c.format;
        EXPECT_EQ(menu->CostHint(c.price), c.hint) << c.format;
    }
}

// The lose panel names what stopped the runner: an enemy along the path, one at or past the
// gauntlet's origin (z 100 here), or nothing known (a loss from a debug key) with no line at all.
TEST(PanelsSceneTest, TheLosePanelSaysWhatStoppedTheRunner) {
    // When killed is false no kill is reported and enemyZ is not used; the empty line and tip then
    // go with inactive objects.
    struct Case {
        const char* name;
        bool killed;
        float enemyZ;
        const char* line;
        const char* tip;
    };
    // 40 lies before the gauntlet's origin and 130 past it. The case at exactly 100 pins the
    // boundary: the origin itself already counts as the gauntlet.
    const Case cases[] = {
        {"lane enemy", true, 40.0f, "An enemy reached you - throw before it gets close",
         "Tip: a quick tap throws at once"},
        {"gauntlet group", true, 130.0f, "The gauntlet stopped you - its groups grow tougher",
         "Tip: buy damage between runs to cut deeper"},
        {"at the gauntlet's origin", true, 100.0f, "The gauntlet stopped you - its groups grow tougher",
         "Tip: buy damage between runs to cut deeper"},
        {"no known cause", false, 0.0f, "", ""},
    };
    const std::string lose = "/UI/Finish/LosePanel/";
    for (const Case& c : cases) {
        // A new scene for each case, so that a cause reported in an earlier one cannot show up in
        // the case without a cause.
        UiScene ui;
        ui.Load();
        ui.Frames(30);
        // The kill is raised before the level fails, so the cause is already known when the lose
        // panel comes up.
        if (c.killed) FeedbackEvents::OnRunnerKilled().Raise(engine::Vec3(0.0f, 0.0f, c.enemyZ));
        ui.level->controller->FailLevel();
        ui.Frames(2);
        EXPECT_EQ(ui.Active(lose + "Cause"), c.killed) << c.name;
        EXPECT_EQ(ui.Active(lose + "Tip"), c.killed) << c.name;
        EXPECT_EQ(TextAt(ui, lose + "Cause"), c.line) << c.name;
        EXPECT_EQ(TextAt(ui, lose + "Tip"), c.tip) << c.name;
        EXPECT_EQ(TextAt(ui, lose + "Title"), "LEVEL FAILED") << c.name;
    }
}

TEST(PanelsSceneTest, PauseFreezesGameTimeUntilResume) {
    UiScene ui;
    ui.Load();
    ui.Frames(30);
    ASSERT_TRUE(ui.Press("ViewPlayController", "OnButtonPauseClick"));
    EXPECT_EQ(ui.state(), GameState::PAUSED);
    EXPECT_TRUE(ui.Active(kPlay + "/PauseOverlay"));
    const float frozen = engine::Time::time();
    ui.Frames(20);
    EXPECT_EQ(engine::Time::time(), frozen);
    EXPECT_EQ(engine::Time::deltaTime(), 0.0f);
    // The overlay covers the HUD: its buttons take no tap until the game resumes.
    std::string error;
    EXPECT_FALSE(engine::ui::PressBoundOperation(ui.scene, "ViewPlayController", "OnButtonExitClick", error));

    ASSERT_TRUE(ui.Press("PauseMenuController", "OnButtonResumeClick"));
    EXPECT_EQ(ui.state(), GameState::PLAYING);
    EXPECT_FALSE(ui.Active(kPlay + "/PauseOverlay"));
    // Resuming lets time run again, but the clock moves with the next frame, so one is played
    // before the comparison.
    ui.Frames(1);
    EXPECT_GT(engine::Time::time(), frozen);
}

// The panel and the pause both hold time at this point. Closing the panel gives up its own hold
// alone, and the scale returns to 1 once the pause has ended too.
TEST(PanelsSceneTest, ClosingTheSettingsPanelKeepsAPausedGameFrozen) {
    UiScene ui;
    ui.Load();
    ui.Frames(30);
    ASSERT_TRUE(ui.Press("SettingsMenuController", "ActivateSettingsMenu"));
    engine::Focus::OnFocusLost().Raise(); // the window loses focus with the panel open
    ASSERT_EQ(ui.state(), GameState::PAUSED);
    // Called on the component and not through its button, as the pause overlay is up and covers
    // the buttons beneath it.
    ui.scene.FindComponent<Korvel::SettingsMenuController>()->DeactivateSettingsMenu();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(ui.Press("PauseMenuController", "OnButtonResumeClick"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The opposite order to the test above: the pause ends first and the panel holds on. The state is
// then PLAYING with a time scale of 0, so the state alone does not tell whether time runs.
TEST(PanelsSceneTest, TimeStaysFrozenWhileAFreezingPanelIsOpenAfterAResume) {
    const struct {
        const char* type;
        const char* open;
        // The developer menu opens on the fifth press, the settings panel on the first.
        int presses;
        const char* close;
    } panels[] = {
        {"SettingsMenuController", "ActivateSettingsMenu", 1, "DeactivateSettingsMenu"},
        {"CheatMenuController", "ActivateCheatMenu", 5, "DeactivateCheatMenu"},
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.type);
        UiScene ui;
        ui.Load();
        ui.Frames(30);
        for (int i = 0; i < panel.presses; ++i)
            ASSERT_TRUE(ui.Press(panel.type, panel.open));
        engine::Focus::Set(false); // the window loses focus with the panel open
        ASSERT_EQ(ui.state(), GameState::PAUSED);
        // Focus comes back before the resume, and the game stays paused until the button is
        // pressed.
        engine::Focus::Set(true);
        ASSERT_TRUE(ui.Press("PauseMenuController", "OnButtonResumeClick"));
        EXPECT_EQ(ui.state(), GameState::PLAYING);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the panel is still open";
        const float frozen = engine::Time::time();
        ui.Frames(5);
        EXPECT_EQ(engine::Time::time(), frozen);
        ASSERT_TRUE(ui.Press(panel.type, panel.close));
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

TEST(PanelsSceneTest, LosingFocusPausesOnlyARunningGame) {
    UiScene ui;
    ui.Load();
    ui.Frames(30);
    engine::Focus::Set(false);
    EXPECT_EQ(ui.state(), GameState::PAUSED);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    engine::Focus::Set(true);
    EXPECT_EQ(ui.state(), GameState::PAUSED); // coming back keeps the pause overlay up
    ASSERT_TRUE(ui.Press("PauseMenuController", "OnButtonResumeClick"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    ASSERT_TRUE(ui.Press("ViewPlayController", "OnButtonExitClick")); // ready to run behind the menu
    // The pause above has already logged this line, so the count is taken here and must stay the
    // same after the next loss of focus.
    const int pauses = ui.Count("<color='cyan'>GameMotor.PauseGame</color>");
    // Focus was given back above, so this is a new loss; in READY_TO_RUN it must neither pause the
    // game nor stop time.
    engine::Focus::Set(false);
    EXPECT_EQ(ui.state(), GameState::READY_TO_RUN);
    EXPECT_EQ(ui.Count("<color='cyan'>GameMotor.PauseGame</color>"), pauses);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

} // namespace
} // namespace Korvel
