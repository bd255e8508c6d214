// TelemetrySettingButton: the settings panel's play data button, there only when the player decides
// about sharing play data (the settings panel shows it then). Its label says whether play data is
// shared; a tap stores the other answer.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine::ui {
class Text;
}

namespace Korvel {

class TelemetrySettingButton : public engine::Component {
    TB_COMPONENT(TelemetrySettingButton)
public:
    engine::ui::Text* label = nullptr;
    std::string onText = "settings.telemetry.on";
    std::string offText = "settings.telemetry.off";

    static void DescribeFields(engine::Fields<TelemetrySettingButton>& f);

    void OnActivate() override;
    // Button.
    void ToggleSharing();

private:
    void ShowAnswer();
};

} // namespace Korvel
