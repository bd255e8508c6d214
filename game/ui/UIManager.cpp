/*
 * Answers the game's phase events in two ways: preparing a game and becoming ready to run add and
 * remove the loading view and leave the other views alone, while start, finish and exit go through
 * ShowSolo, which clears the screen down to one view. The handlers ask for no instant action, so
 * each view's own animation settings decide how it switches.
 */
#include "game/ui/UIManager.h"

#include "engine/data/Codecs.h"
#include "engine/ui/View.h"
#include "game/hub/GameMotor.h"

namespace Korvel {

void UIManager::DescribeFields(engine::Fields<UIManager>& f) {
    f.Field("viewLoading", &UIManager::viewLoading);
    f.Field("viewMain", &UIManager::viewMain);
    f.Field("viewPlay", &UIManager::viewPlay);
    f.Field("viewFinish", &UIManager::viewFinish);
    f.Field("viewSettings", &UIManager::viewSettings);
}

void UIManager::OnActivate() {
    GameMotor* motor = GameMotor::Instance();
    // Nothing here tries again later, so the motor has to exist by the time this component
    // activates, or no phase event reaches it.
    if (!motor) return;
    Subscribe<&UIManager::OnPrepareNewGame>(motor->OnPrepareNewGame);
    Subscribe<&UIManager::OnReadyToRun>(motor->OnReadyToRun);
    Subscribe<&UIManager::OnStartGame>(motor->OnStartGame);
    Subscribe<&UIManager::OnFinishGame>(motor->OnFinishGame);
    Subscribe<&UIManager::OnExitGame>(motor->OnExitGame);
}

void UIManager::ShowView(engine::ui::View* view, bool bInstantAction) {
    if (!view) return;
    view->Show(bInstantAction || !view->showAnimation.enabled);
}

void UIManager::HideView(engine::ui::View* view, bool bInstantAction) {
    if (!view || !view->isActiveAndEnabled()) return;
    view->Hide(bInstantAction || !view->hideAnimation.enabled);
}

void UIManager::HideVisibleViewsExcept(engine::ui::View* view, bool bInstantAction) {
    // Hiding takes a view off the framework's list, so walk a copy of it.
    const std::vector<engine::ui::View*> snapshot = engine::ui::View::VisibleViews(scene());
    for (engine::ui::View* visible : snapshot)
        if (visible != view) visible->Hide(bInstantAction || !visible->hideAnimation.enabled);
}

void UIManager::ShowSolo(engine::ui::View* view, bool bInstantAction) {
    // The target is spared from the hiding, so a view already on screen is not hidden and shown
    // again. A null target hides all visible views and shows none.
    HideVisibleViewsExcept(view, bInstantAction);
    ShowView(view, bInstantAction);
}

void UIManager::OnPrepareNewGame(bool) {
    ShowView(viewLoading, false);
}

void UIManager::OnReadyToRun() {
    HideView(viewLoading, false);
}

void UIManager::OnStartGame() {
    ShowSolo(viewPlay, false);
}

void UIManager::OnFinishGame(bool) {
    ShowSolo(viewFinish, false);
}

void UIManager::OnExitGame() {
    ShowSolo(viewMain, false);
}

TB_REGISTER_SINGLETON(UIManager, 0)

} // namespace Korvel
