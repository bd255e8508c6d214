/*
 * Turns Escape into one step back through the interface and tells the platform on each late frame
 * whether such a step exists. Back and HasSomethingToDo test the same conditions, panels first and
 * then the motor's state, so a case added to one belongs in the other too. Both refresh their
 * panel pointers through FindPanels first.
 */
#include "game/ui/BackNavigationController.h"

#include "engine/data/Codecs.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "game/hub/GameMotor.h"
#include "game/ui/CheatMenuController.h"
#include "game/ui/PauseMenuController.h"
#include "game/ui/SettingsMenuController.h"

namespace Korvel {

void BackNavigationController::DescribeFields(engine::Fields<BackNavigationController>&) {}

void BackNavigationController::OnFrame() {
    if (engine::Input::GetKeyDown("Escape")) Back();
}

void BackNavigationController::OnLateFrame() {
    engine::Platform::SetBackWanted(HasSomethingToDo());
}

void BackNavigationController::OnDeactivate() {
    engine::Platform::SetBackWanted(false);
}

void BackNavigationController::FindPanels() const {
    const uint64_t version = scene().structureVersion();
    // Either pointer may be null after a search, so callers test both; a null result is also kept
    // until the version changes.
    if (version == panelsVersion_) return;
    developer_ = scene().FindComponent<CheatMenuController>(true);
    settings_ = scene().FindComponent<SettingsMenuController>(true);
    panelsVersion_ = version;
}

bool BackNavigationController::HasSomethingToDo() const {
    FindPanels();
    if ((developer_ && developer_->IsOpen()) || (settings_ && settings_->IsOpen())) return true;
    const GameMotor* motor = GameMotor::Instance();
    return motor && (motor->GetState() == GameState::PAUSED || motor->IsPlaying());
}

void BackNavigationController::Back() {
    FindPanels();
    if (developer_ && developer_->IsOpen()) {
        developer_->DeactivateCheatMenu();
        // One press closes one thing: an open settings panel or a paused game waits for the next
        // press.
        return;
    }
    if (settings_ && settings_->IsOpen()) {
        settings_->DeactivateSettingsMenu();
        return;
    }
    GameMotor* motor = GameMotor::Instance();
    if (!motor) return;
    if (motor->GetState() == GameState::PAUSED) {
        if (PauseMenuController* pause = scene().FindComponent<PauseMenuController>(true))
            pause->OnButtonResumeClick();
        else
            motor->ResumeGame();
    } else if (motor->IsPlaying()) {
        motor->PauseGame();
    }
}

TB_REGISTER_COMPONENT(BackNavigationController, 0)

} // namespace Korvel
