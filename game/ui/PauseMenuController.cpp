#include "game/ui/PauseMenuController.h"

#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/platform/Focus.h"
#include "engine/scene/Object.h"
#include "engine/ui/Operations.h"
#include "game/core/GameMotor.h"

namespace Korvel {

void PauseMenuController::DescribeFields(engine::Fields<PauseMenuController>& f) {
    f.Field("pauseMenu", &PauseMenuController::pauseMenu);
}

void PauseMenuController::OnActivate() {
    GameMotor* motor = GameMotor::Instance();
    if (motor) Subscribe<&PauseMenuController::OnStateChange>(motor->OnStateChange);
    Subscribe<&PauseMenuController::OnFocusLost>(engine::Focus::OnFocusLost());
}

void PauseMenuController::OnStateChange(GameState gsOld, GameState gsNew) {
    if (gsNew == GameState::PAUSED) {
        if (pauseMenu) pauseMenu->SetActive(true);
        engine::Time::SetTimeScale(0.0f);
    } else if (gsOld == GameState::PAUSED) {
        if (pauseMenu) pauseMenu->SetActive(false);
        engine::Time::SetTimeScale(1.0f);
    }
}

void PauseMenuController::RestoreTimeScale() {
    const GameMotor* motor = GameMotor::Instance();
    engine::Time::SetTimeScale(motor && motor->GetState() == GameState::PAUSED ? 0.0f : 1.0f);
}

void PauseMenuController::OnFocusLost() {
    // Only a playing run pauses; a focus change outside one leaves the game as it is.
    if (GameMotor* motor = GameMotor::Instance(); motor && motor->IsPlaying()) motor->PauseGame();
}

void PauseMenuController::OnButtonResumeClick() {
    if (GameMotor* motor = GameMotor::Instance()) motor->ResumeGame();
}

TB_REGISTER_COMPONENT(PauseMenuController, 0)
TB_BIND_OPERATION(PauseMenuController, OnButtonResumeClick)

} // namespace Korvel
