// SettingsMenuController: the settings panel of the play screen. Opening it freezes game time (and,
// before the run has started moving, hides the upgrade panel); closing it undoes both. Its two
// buttons switch audio (music and effects together) and vibration, and show the new state.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine::ui {
class Button;
}

namespace Korvel {

class SettingsMenuController : public engine::Component {
    TB_COMPONENT(SettingsMenuController)
public:
    engine::Object* settingsMenu = nullptr;
    engine::Object* upgradesMenu = nullptr;
    engine::ui::Button* audioButton = nullptr;
    engine::ui::Button* hapticsButton = nullptr;
    std::string audioOnSprite;
    std::string audioOffSprite;
    std::string hapticsOnSprite;
    std::string hapticsOffSprite;

    static void DescribeFields(engine::Fields<SettingsMenuController>& f);

    void ActivateSettingsMenu();
    void DeactivateSettingsMenu();
    void AudioButton();
    void HapticsButton();
};

} // namespace Korvel
