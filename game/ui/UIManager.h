// UIManager: switches the five full-screen views (loading, main, play, finish, settings) in answer
// to the game's phase events. Which views are visible is the UI framework's state; the manager only
// holds the authored references and shows or hides through them.
#pragma once

#include "engine/scene/Component.h"

namespace engine::ui {
class View;
}

namespace Korvel {

class UIManager : public engine::Component {
    TB_COMPONENT(UIManager)
    TB_SINGLETON(UIManager)
public:
    engine::ui::View* viewLoading = nullptr;
    engine::ui::View* viewMain = nullptr;
    engine::ui::View* viewPlay = nullptr;
    engine::ui::View* viewFinish = nullptr;
    // Held for the scene; no phase shows it.
    engine::ui::View* viewSettings = nullptr;

    static void DescribeFields(engine::Fields<UIManager>& f);

    void OnActivate() override;

private:
    void ShowView(engine::ui::View* view, bool bInstantAction);
    void HideView(engine::ui::View* view, bool bInstantAction);
    void HideVisibleViewsExcept(engine::ui::View* view, bool bInstantAction);
    void ShowSolo(engine::ui::View* view, bool bInstantAction);

    void OnPrepareNewGame(bool bIsRematch);
    void OnReadyToRun();
    void OnStartGame();
    void OnFinishGame(bool bWin);
    void OnExitGame();
};

} // namespace Korvel
