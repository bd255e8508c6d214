// ViewSettingsController: the settings view's controller. Its only behaviour is the screen visit
// reported when the view has finished showing; its buttons are placeholders bound in the scene.
#pragma once

#include "engine/scene/Component.h"
#include "game/analytics/AnalyticsTypes.h"

namespace engine::ui {
class View;
}

namespace Korvel {

class ViewSettingsController : public engine::Component {
    TB_COMPONENT(ViewSettingsController)
public:
    engine::ui::View* view = nullptr;
    ScreenName screenName = ScreenName::Settings;

    static void DescribeFields(engine::Fields<ViewSettingsController>& f);

    void OnVisibilityChanged(float f);
    void OnShow();
    void OnHide() {}

    void OnButtonSettingsClick() {}
    void OnButtonSFXClick() {}
    void OnButtonHapticsClick() {}
    void OnButtonInfoClick() {}
};

} // namespace Korvel
