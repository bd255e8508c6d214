// The views of the interface on the authored UI over the flow managers: the launch sequence, the
// lose and win panels with the blade unlock progression, leaving to the main menu and back, and the
// visibility rule and solo showing that the view manager and the controllers depend on.
#include <gtest/gtest.h>

#include "engine/EngineScope.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UIManager.h"
#include "game/ui/ViewFinishController.h"
#include "game/ui/ViewVisibility.h"
#include "tests/game/ui/UiScene.h"

namespace Korvel {
namespace {

using engine::ui::View;
using testing::UiScene;

const std::string kFinish = "/UI/Finish";
const std::string kPlay = "/UI/Play";

// A missing object or text component yields a marker with the path instead of an empty string, so
// a failed comparison says which path was wrong.
std::string TextAt(UiScene& ui, const std::string& path) {
    const engine::ui::Text* t = ui.Get<engine::ui::Text>(path);
    return t ? t->text : "<no text at " + path + ">";
}

// A report counts only at an end value that agrees with the view's state. The two ends differ: 0
// already counts while the view is still hiding, but 1 does not count while it is still showing.
TEST(ViewVisibilityTest, OnlyCompletedShowsAndHidesCount) {
    // Declared before the scene so that it is destroyed after it.
    engine::EngineScope scope;
    engine::Scene scene;
    View* view = scene.CreateObject("V").AddComponent<View>();
    scene.Start();
    EXPECT_EQ(ClassifyVisibility(view, 1.0f), VisibilityStep::Shown);
    EXPECT_EQ(ClassifyVisibility(view, 0.5f), VisibilityStep::None);
    view->Hide(false); // hiding, not yet hidden
    EXPECT_EQ(ClassifyVisibility(view, 0.0f), VisibilityStep::Hidden);
    // Passing true completes the hide at once, so from here the view is hidden rather than hiding.
    view->Hide(true);
    EXPECT_EQ(ClassifyVisibility(view, 0.0f), VisibilityStep::Hidden);
    EXPECT_EQ(ClassifyVisibility(view, 1.0f), VisibilityStep::None);
    view->Show(false); // showing: a report of 1 before the state is visible does nothing
    EXPECT_EQ(ClassifyVisibility(view, 1.0f), VisibilityStep::None);
    EXPECT_EQ(ClassifyVisibility(nullptr, 1.0f), VisibilityStep::None);
}

TEST(UIManagerTest, ShowSoloKeepsTheShownViewAndHidesTheOthers) {
    engine::EngineScope scope;
    engine::Scene scene;
    GameMotor* motor = scene.CreateObject("Game").AddComponent<GameMotor>();
    View* play = scene.CreateObject("Play").AddComponent<View>();
    View* main = scene.CreateObject("Main").AddComponent<View>();
    View* loading = scene.CreateObject("Loading").AddComponent<View>();
    // Set before scene.Start(), so the loading view is out from the beginning and only play and
    // main count as visible below. The manager's finish view is left unset on purpose for the last
    // step.
    loading->startHidden = true;
    loading->object().SetActive(false);
    UIManager* manager = scene.CreateObject("UI").AddComponent<UIManager>();
    manager->viewPlay = play;
    manager->viewMain = main;
    manager->viewLoading = loading;
    scene.Start();
    ASSERT_EQ(View::VisibleViews(scene).size(), 2u);

    motor->OnStartGame.Raise(); // the play view alone
    EXPECT_TRUE(play->isVisible());
    // Main is only on its way out here, yet VisibleViews no longer lists it: a hiding view does
    // not count as visible.
    EXPECT_TRUE(main->isHiding());
    ASSERT_EQ(View::VisibleViews(scene).size(), 1u);
    EXPECT_EQ(View::VisibleViews(scene)[0], play);

    motor->OnReadyToRun.Raise(); // hiding an inactive loading view leaves it alone
    EXPECT_FALSE(loading->object().activeSelf());
    motor->OnFinishGame.Raise(true); // no finish view authored: everything else is hidden anyway
    EXPECT_TRUE(View::VisibleViews(scene).empty());
}

TEST(ViewsSceneTest, LaunchShowsAndHidesLoadingThenThePlayViewAlone) {
    UiScene ui;
    ui.Load();
    // Half a second at 60 frames a second, enough for the first game to start and the loading view
    // to go.
    ui.Frames(30);
    EXPECT_EQ(ui.state(), GameState::PLAYING);
    // Loading must log its hide without having logged a show, and the play view must log exactly
    // one show, so showing it twice during the launch would fail.
    EXPECT_TRUE(ui.Logged("<color='yellow'>ViewLoadingController OnHide</color>"));
    EXPECT_FALSE(ui.Logged("<color='green'>ViewLoadingController OnShow</color>"));
    EXPECT_EQ(ui.Count("<color='green'>ViewPlayController OnShow</color>"), 1);
    // The whole list is compared, so a second view left visible fails as well.
    EXPECT_EQ(ui.VisibleViewNames(), std::vector<std::string>{"Play"});
    EXPECT_EQ(TextAt(ui, kPlay + "/TopBar/LevelFrom"), "CHAPTER 1");
    EXPECT_EQ(TextAt(ui, kPlay + "/TopBar/LevelTo"), "2");
    EXPECT_EQ(TextAt(ui, kPlay + "/Diamonds/Count"), "0");
    // Level 1: the tutorial overlay instead of the upgrade panel.
    EXPECT_TRUE(ui.Active(kPlay + "/Tutorial"));
    EXPECT_FALSE(ui.Active(kPlay + "/UpgradePanel"));
}

TEST(ViewsSceneTest, FailShowsTheLosePanelAndPlayReplaysTheLevel) {
    UiScene ui;
    // One finished level makes the game start on level 2, which lets the replay check below tell a
    // kept level from a reset to 1.
    ui.store.SetInt("Stats_MaxFinishedLevel", 1);
    ui.store.SetInt("diamond", 120);
    ui.Load();
    ui.Frames(30);
    ASSERT_EQ(ui.levelNumber(), 2);
    // 120 stored plus 3 collected gives 123 on the counter at once, without running a frame.
    ui.level->controller->DiamondIncreased(3);
    EXPECT_EQ(TextAt(ui, kPlay + "/Diamonds/Count"), "123");

    ui.level->controller->FailLevel();
    ui.Frames(30);
    EXPECT_EQ(ui.VisibleViewNames(), std::vector<std::string>{"Finish"});
    EXPECT_TRUE(ui.Active(kFinish + "/LosePanel"));
    EXPECT_FALSE(ui.Active(kFinish + "/WinPanel"));
    // The lose panel shows the 3 diamonds of this run, not the total of 123.
    EXPECT_EQ(TextAt(ui, kFinish + "/LosePanel/Diamonds/Count"), "3");

    ASSERT_TRUE(ui.Press("ViewFinishController", "OnButtonPlayClick"));
    ui.Frames(30);
    EXPECT_EQ(ui.state(), GameState::PLAYING);
    EXPECT_EQ(ui.levelNumber(), 2);
    EXPECT_EQ(TextAt(ui, kPlay + "/TopBar/LevelFrom"), "CHAPTER 2");
    EXPECT_EQ(ui.VisibleViewNames(), std::vector<std::string>{"Play"});
}

TEST(ViewsSceneTest, ThreeWinsFillTheBladeUnlockPictureBandByBand) {
    UiScene ui;
    ui.Load();
    ui.Frames(30);
    ViewFinishController* finish = ui.Get<ViewFinishController>(kFinish);
    ASSERT_NE(finish, nullptr);
    const engine::ui::Image* blade = ui.Get<engine::ui::Image>(kFinish + "/WinPanel/Blade");
    const engine::ui::Image* overlay = ui.Get<engine::ui::Image>(kFinish + "/WinPanel/Blade/Overlay");

    // What one win must leave behind. The store and the screen part ways on an unlock: the second
    // win shows 100 percent with the overlay gone (0.0), while the store already holds the next
    // blade at fill 1.0 and 0 percent. A storedPercent of -1 means that the stored number is
    // compared with the one shown, since 33 and 34 are both accepted.
    struct Win {
        int nextLevel;
        float storedFill, overlayTarget;
        int percentLow, percentHigh, storedPercent;
        bool unlocked;
        const char* sprite;
    };
    const Win wins[] = {
        {2, 0.5f, 0.5f, 50, 50, 50, false, "blade_0"},
        {3, 1.0f, 0.0f, 100, 100, 0, true, "blade_0"},
        {4, 0.67f, 0.67f, 33, 34, -1, false, "blade_1"},
    };
    for (const Win& w : wins) {
        ui.level->controller->CompleteLevel();
        EXPECT_TRUE(ui.Logged("CURRENT LEVEL" + std::to_string(w.nextLevel)));
        // Checked before any frame runs: the new fill is stored by CompleteLevel itself and does
        // not wait for the animation.
        EXPECT_NEAR(ui.store.GetFloat("FillAmount", -1.0f), w.storedFill, 1e-4f) << w.nextLevel;
        ui.Frames(60); // halfway through the fill: the percentage is still climbing
        EXPECT_LT(finish->unlockPercent, w.percentLow);
        // With the 60 frames above this makes 140, about 2.3 seconds, by which time the fill has
        // reached its target.
        ui.Frames(80);
        EXPECT_TRUE(ui.Active(kFinish + "/WinPanel"));
        // The second win still shows blade_0, the blade just unlocked; the picture moves on to
        // blade_1 only with the third win.
        EXPECT_EQ(blade->sprite, w.sprite);
        EXPECT_EQ(overlay->sprite, std::string(w.sprite) + "_overlay");
        EXPECT_NEAR(overlay->fillAmount, w.overlayTarget, 1e-4f);
        const std::string percent = TextAt(ui, kFinish + "/WinPanel/UnlockPercent");
        // The percentage is read even on the unlocking win, where its object is inactive: the
        // lookup goes by path, and the text still holds 100.
        const int shown = std::stoi(percent);
        EXPECT_GE(shown, w.percentLow) << percent;
        EXPECT_LE(shown, w.percentHigh) << percent;
        // The fallback of -100 matches no expected value, so a key that was not written cannot
        // pass.
        const int stored = ui.store.GetInt("UnlockPercent", -100);
        if (w.storedPercent >= 0)
            EXPECT_EQ(stored, w.storedPercent);
        else
            EXPECT_EQ(stored, shown);
        EXPECT_EQ(ui.Active(kFinish + "/WinPanel/Unlocked"), w.unlocked);
        EXPECT_EQ(ui.Active(kFinish + "/WinPanel/UnlockPercent"), !w.unlocked);
        // Leaves the finish view and starts the next level, which the next round's CompleteLevel
        // then ends.
        ASSERT_TRUE(ui.Press("ViewFinishController", "OnButtonPlayClick"));
        ui.Frames(30);
        EXPECT_EQ(ui.levelNumber(), w.nextLevel);
    }
}

TEST(ViewsSceneTest, ExitShowsTheMainViewAndItsPlayButtonStartsTheGame) {
    UiScene ui;
    ui.Load();
    ui.Frames(30);
    ASSERT_TRUE(ui.Press("ViewPlayController", "OnButtonExitClick"));
    ui.Frames(30);
    EXPECT_EQ(ui.state(), GameState::READY_TO_RUN);
    EXPECT_EQ(ui.VisibleViewNames(), std::vector<std::string>{"Main"});
    EXPECT_TRUE(ui.Logged("<color='green'>ViewMainController OnShow</color>"));
    EXPECT_TRUE(ui.Logged("<color='yellow'>ViewPlayController OnHide</color>"));

    // The finish view's controller has an operation of the same name, so the type decides which
    // button is pressed.
    ASSERT_TRUE(ui.Press("ViewMainController", "OnButtonPlayClick"));
    ui.Frames(30);
    EXPECT_EQ(ui.state(), GameState::PLAYING);
    EXPECT_EQ(ui.VisibleViewNames(), std::vector<std::string>{"Play"});
    EXPECT_TRUE(ui.Logged("<color='yellow'>ViewMainController OnHide</color>"));
}

} // namespace
} // namespace Korvel
