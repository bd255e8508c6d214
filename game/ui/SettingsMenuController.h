// SettingsMenuController: the settings panel of the play screen. Opening it freezes game time (and,
// before the run has started moving, hides the upgrade panel); closing it undoes both, time running
// again unless the pause or the developer menu still holds it (PauseMenuController's rule). Its two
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
    bool IsOpen() const { return open_; }
    void AudioButton();
    void HapticsButton();

private:
    bool open_ = false;
};

} // namespace Korvel
