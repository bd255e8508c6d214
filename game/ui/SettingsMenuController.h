// SettingsMenuController: the settings panel of the play screen. Opening it freezes game time (and,
// before the run has started moving, hides the upgrade panel); closing it undoes both, time running
// again unless the pause or the developer menu still holds it (PauseMenuController's rule). Its
// buttons switch audio (music and effects together), vibration and reduced motion (no camera
// shake, confetti or flashes), and show the new state; the motion button's label says whether the
// effects are on, as the authored texts put it. The play data button is there only when the game
// may send play data and the player decides (TelemetrySettingButton).
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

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
    engine::ui::Text* motionLabel = nullptr;
    std::string motionOnText;  // the effects play
    std::string motionOffText; // motion is reduced (by this setting or the system's preference)
    // The play data button, shown only while the player decides about sharing play data.
    engine::Object* telemetryButton = nullptr;

    static void DescribeFields(engine::Fields<SettingsMenuController>& f);

    void ActivateSettingsMenu();
    void DeactivateSettingsMenu();
    bool IsOpen() const { return open_; }
    void AudioButton();
    void HapticsButton();
    void MotionButton();

private:
    void ShowMotion();

    bool open_ = false;
};

} // namespace Korvel
