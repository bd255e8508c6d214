// ViewPlayController: the in-run HUD of the play view. It writes the chapter labels, the level
// progress bar, the score and the diamond counter (the stored total plus the run's diamonds) from
// the run record, the level hub and the store, and its buttons pause or leave the game.
#pragma once

#include "engine/scene/Component.h"
#include "game/analytics/AnalyticsTypes.h"

namespace engine::ui {
class Slider;
class Text;
class View;
} // namespace engine::ui

namespace Korvel {

class ViewPlayController : public engine::Component {
    TB_COMPONENT(ViewPlayController)
public:
    engine::ui::View* view = nullptr;
    ScreenName screenName = ScreenName::MainMenu;
    engine::ui::Slider* sliderLevelProgress = nullptr;
    engine::ui::Text* textLevelFrom = nullptr;
    engine::ui::Text* textLevelTo = nullptr;
    engine::ui::Text* textScore = nullptr;
    engine::ui::Text* diamondText = nullptr;

    static void DescribeFields(engine::Fields<ViewPlayController>& f);

    void OnActivate() override;

    void UpdateLevelLabels();
    void OnLevelProgressValueChanged(float fMin, float fMax, float fVal);
    void OnScoreValueChanged();

    void OnVisibilityChanged(float f);
    void OnShow();
    void OnHide();

    // Buttons.
    void OnButtonPauseClick();
    void OnButtonExitClick();

private:
    void OnPrepareNewGame(bool bIsRematch);
    void OnStartGame() {}
    void UpdateDiamondLabel(int amount);
    void UpdateTotalDiamondLabel();
    void SetDiamondText(int value);
};

} // namespace Korvel
