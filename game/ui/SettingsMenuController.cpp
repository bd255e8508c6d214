/*
 * Opens and closes the settings panel and flips the stored switches behind its buttons. The open_
 * flag is what the time scale rule and the start screen test see through IsOpen(). A tap on audio
 * or haptics reads the stored value, writes the opposite and swaps the sprite, while opening the
 * panel redraws the buttons from the store. The switches live in GameSettingsManager; this class
 * keeps no copy of them.
 */
#include "game/ui/SettingsMenuController.h"

#include "engine/analytics/TelemetryConsent.h"
#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Operations.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerController.h"
#include "game/storage/GameSettingsManager.h"
#include "game/ui/PauseMenuController.h"

namespace Korvel {

namespace {

// The run has not started moving yet.
bool PlayerIsIdle() {
    const PlayerController* player = PlayerController::Instance();
    // The states are members of the player, so comparing addresses tells which one is current.
    // With no player the answer is false and the upgrade panel is left as it is.
    return player && player->CurrentState == &player->IdleState;
}

void ShowSpriteOn(engine::ui::Button* button, const std::string& sprite) {
    if (!button) return;
    // The sprite belongs to the Image on the button's own object; a button without one is skipped.
    if (engine::ui::Image* image = button->object().GetComponent<engine::ui::Image>())
        image->SetSprite(sprite);
}

} // namespace

void SettingsMenuController::DescribeFields(engine::Fields<SettingsMenuController>& f) {
    f.Field("settingsMenu", &SettingsMenuController::settingsMenu);
    f.Field("upgradesMenu", &SettingsMenuController::upgradesMenu);
    f.Field("audioButton", &SettingsMenuController::audioButton);
    f.Field("hapticsButton", &SettingsMenuController::hapticsButton);
    f.Field("audioOnSprite", &SettingsMenuController::audioOnSprite);
    f.Field("audioOffSprite", &SettingsMenuController::audioOffSprite);
    f.Field("hapticsOnSprite", &SettingsMenuController::hapticsOnSprite);
    f.Field("hapticsOffSprite", &SettingsMenuController::hapticsOffSprite);
    f.Field("motionLabel", &SettingsMenuController::motionLabel);
    f.Field("motionOnText", &SettingsMenuController::motionOnText);
    f.Field("motionOffText", &SettingsMenuController::motionOffText);
    f.Field("telemetryButton", &SettingsMenuController::telemetryButton);
}

void SettingsMenuController::ActivateSettingsMenu() {
    if (PlayerIsIdle() && upgradesMenu) upgradesMenu->SetActive(false);
    if (settingsMenu) settingsMenu->SetActive(true);
    // Set before the time scale is updated, because the rule asks IsOpen() and would otherwise let
    // time run under the open panel.
    open_ = true;
    PauseMenuController::UpdateTimeScale(scene());
    // The buttons show the stored switches as the panel opens, so the first tap does what it shows.
    if (const GameSettingsManager* settings = GameSettingsManager::Instance()) {
        ShowSpriteOn(audioButton, settings->GetMusicIsEnabled() != 0 ? audioOnSprite : audioOffSprite);
        ShowSpriteOn(hapticsButton,
                     settings->GetVibrationIsEnabled() != 0 ? hapticsOnSprite : hapticsOffSprite);
    }
    // Stands outside the check above because MotionReduced() is called on the class and needs no
    // instance here.
    ShowMotion();
    // Asked at each opening, so the button follows what offered() says at that time.
    if (telemetryButton) telemetryButton->SetActive(engine::TelemetryConsent::offered());
}

void SettingsMenuController::DeactivateSettingsMenu() {
    // Idleness is tested again instead of being remembered from the opening, so closing the panel
    // in mid-run does not bring the upgrade panel up over it.
    if (PlayerIsIdle() && upgradesMenu) upgradesMenu->SetActive(true);
    if (settingsMenu) settingsMenu->SetActive(false);
    // Cleared before the update, or the rule would still count this panel and keep time at 0.
    open_ = false;
    PauseMenuController::UpdateTimeScale(scene());
}

void SettingsMenuController::AudioButton() {
    GameSettingsManager* settings = GameSettingsManager::Instance();
    if (!settings) return;
    // The music switch alone decides the direction, and both switches then get the same value.
    // Music off with effects on therefore becomes both on, and the next tap turns both off.
    if (settings->GetMusicIsEnabled() != 0) {
        settings->SetMusicIsEnabled(0);
        settings->SetSoundFxIsEnabled(0);
        ShowSpriteOn(audioButton, audioOffSprite);
    } else {
        settings->SetMusicIsEnabled(1);
        settings->SetSoundFxIsEnabled(1);
        ShowSpriteOn(audioButton, audioOnSprite);
    }
}

void SettingsMenuController::HapticsButton() {
    GameSettingsManager* settings = GameSettingsManager::Instance();
    if (!settings) return;
    if (settings->GetVibrationIsEnabled() != 0) {
        settings->SetVibrationIsEnabled(0);
        ShowSpriteOn(hapticsButton, hapticsOffSprite);
    } else {
        settings->SetVibrationIsEnabled(1);
        ShowSpriteOn(hapticsButton, hapticsOnSprite);
    }
}

void SettingsMenuController::MotionButton() {
    GameSettingsManager* settings = GameSettingsManager::Instance();
    if (!settings) return;
    // Only a value above 0 counts as on, so 0 and a negative value such as -1 both become 1 on the
    // first tap.
    settings->SetReducedMotionIsEnabled(settings->GetReducedMotionIsEnabled() > 0 ? 0 : 1);
    ShowMotion();
}

void SettingsMenuController::ShowMotion() {
    // The label follows MotionReduced(), not the switch just written, since the system's
    // preference can reduce motion too. The sense is reversed: motionOnText goes with the
    // reduction being off.
    if (motionLabel)
        // The authored texts are string table ids (a text that is no id shows as written).
        motionLabel->SetLocalized(GameSettingsManager::MotionReduced() ? motionOffText : motionOnText);
}

TB_REGISTER_COMPONENT(SettingsMenuController, 0)
TB_BIND_OPERATION(SettingsMenuController, ActivateSettingsMenu)
TB_BIND_OPERATION(SettingsMenuController, DeactivateSettingsMenu)
TB_BIND_OPERATION(SettingsMenuController, AudioButton)
TB_BIND_OPERATION(SettingsMenuController, HapticsButton)
TB_BIND_OPERATION(SettingsMenuController, MotionButton)

} // namespace Korvel
