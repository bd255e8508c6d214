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

bool BackNavigationController::HasSomethingToDo() const {
    const CheatMenuController* developer = scene().FindComponent<CheatMenuController>(true);
    const SettingsMenuController* settings = scene().FindComponent<SettingsMenuController>(true);
    if ((developer && developer->IsOpen()) || (settings && settings->IsOpen())) return true;
    const GameMotor* motor = GameMotor::Instance();
    return motor && (motor->GetState() == GameState::PAUSED || motor->IsPlaying());
}

void BackNavigationController::Back() {
    if (CheatMenuController* developer = scene().FindComponent<CheatMenuController>(true);
        developer && developer->IsOpen()) {
        developer->DeactivateCheatMenu();
        return;
    }
    if (SettingsMenuController* settings = scene().FindComponent<SettingsMenuController>(true);
        settings && settings->IsOpen()) {
        settings->DeactivateSettingsMenu();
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
