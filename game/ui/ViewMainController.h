// ViewMainController: the main menu's controller. It logs when its view has finished showing or
// hiding, reports the menu's screen visit, and its play button starts the prepared game.
#pragma once

#include "engine/scene/Component.h"
#include "game/analytics/AnalyticsTypes.h"

namespace engine::ui {
class View;
}

namespace Korvel {

class ViewMainController : public engine::Component {
    TB_COMPONENT(ViewMainController)
public:
    engine::ui::View* view = nullptr;
    ScreenName screenName = ScreenName::MainMenu;

    static void DescribeFields(engine::Fields<ViewMainController>& f);

    void OnVisibilityChanged(float f);
    void OnShow();
    void OnHide();

    // Buttons.
    void OnButtonPlayClick();
    void OnButtonSettingsClick() {}
};

} // namespace Korvel
