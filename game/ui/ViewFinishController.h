// ViewFinishController: the finish view shown when a game ends. After a failure it shows the lose
// panel and its play button replays the level; after a win it shows the win panel with the blade
// unlock progress (a picture of the next blade under an overlay that shrinks from win to win and a
// percentage that climbs to 100, then an unlocked label), kept across launches in "FillAmount" and
// "UnlockPercent". Both panels show the run's diamonds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Sequence.h"
#include "engine/scene/Component.h"
#include "game/analytics/AnalyticsTypes.h"

namespace engine::ui {
class Image;
class Text;
class View;
} // namespace engine::ui

namespace Korvel {

class ViewFinishController : public engine::Component {
    TB_COMPONENT(ViewFinishController)
public:
    // Unlock threshold of the fill sequence and the fill at or below which the next blade starts
    // fully covered again.
    static constexpr int32_t kUnlockThreshold = 98;
    static constexpr float kFillResetThreshold = 0.13f;
    static constexpr float kFillDuration = 2.0f;

    engine::ui::View* view = nullptr;
    ScreenName screenName = ScreenName::MainMenu;
    engine::Object* winPanelScreen = nullptr;
    engine::Object* losePanelScreen = nullptr;
    engine::ui::Image* bladeImage = nullptr;
    engine::ui::Image* bladeImageFill = nullptr;
    std::vector<std::string> bladeSprites;
    std::vector<std::string> bladeFillSprites;
    engine::ui::Text* unlockPercentText = nullptr;
    engine::ui::Text* unlockedText = nullptr;
    engine::Object* goHaloBackground = nullptr;
    float fillAmount = 1.0f;
    int32_t unlockPercent = 0;
    float unlockPercentIncrement = 0.0f;
    bool isUnlocked = false;
    engine::ui::Text* winDiamondText = nullptr;
    engine::ui::Text* loseDiamondText = nullptr;
    int32_t diamondAmount = 0;
    bool isRematch = false;
    int32_t currentLevel = 0;

    static void DescribeFields(engine::Fields<ViewFinishController>& f);

    void OnActivate() override;

    void OnVisibilityChanged(float f);
    void OnShow();

    // Button.
    void OnButtonPlayClick();

    // The fill overlay moves toward target over two seconds of game time while the percentage
    // climbs by the band's increment; then the percentage is stored and the labels switch.
    engine::Sequence ChangeImageFill(engine::ui::Image* image, float target);

private:
    void LoadProgress();
    void OnPrepareNewGame(bool bIsRematch);
    void OnDiamondAmountChanged(int amount);
    void OnLevelFailed();
    void OnLevelDraw();
    void OnLevelCompleted();
    void ShowUnlockedLabel(bool unlocked);
};

} // namespace Korvel
