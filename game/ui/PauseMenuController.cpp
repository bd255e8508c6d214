/*
 * Drives the pause overlay from the motor's state changes and works out the game's time scale.
 * Losing focus or pressing resume only asks the motor to change state; the overlay and the time
 * scale follow from the state event. The time scale is computed afresh from whatever can hold time
 * at that moment, so no count of holders is kept, and a caller must update its own state before
 * asking for it.
 */
#include "game/ui/PauseMenuController.h"

#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/platform/Focus.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Operations.h"
#include "game/hub/GameMotor.h"
#include "game/ui/CheatMenuController.h"
#include "game/ui/CoachController.h"
#include "game/ui/SettingsMenuController.h"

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
        // The rule reads the state from the motor, not from gsNew, so it relies on GetState()
        // already giving the new state when this event is raised.
        UpdateTimeScale(scene());
    } else if (gsOld == GameState::PAUSED) {
        if (pauseMenu) pauseMenu->SetActive(false);
        UpdateTimeScale(scene());
    }
}

void PauseMenuController::UpdateTimeScale(const engine::Scene& scene) {
    const GameMotor* motor = GameMotor::Instance();
    const SettingsMenuController* settings = scene.FindComponent<SettingsMenuController>(true);
    const CheatMenuController* developer = scene.FindComponent<CheatMenuController>(true);
    const CoachController* coach = scene.FindComponent<CoachController>(true);
    const bool frozen = (motor && motor->GetState() == GameState::PAUSED) ||
                        (settings && settings->IsOpen()) || (developer && developer->IsOpen());
    const bool slowed = coach && coach->IsSlowing();
    // Frozen wins over slowed: a pause during a coach prompt gives 0, and resuming while that
    // prompt still holds gives SlowScale(), which is 0.15 with the default setting.
    engine::Time::SetTimeScale(frozen ? 0.0f : slowed ? coach->SlowScale() : 1.0f);
}

void PauseMenuController::OnFocusLost() {
    // Only a playing run pauses; a focus change outside one leaves the game as it is.
    if (GameMotor* motor = GameMotor::Instance(); motor && motor->IsPlaying()) motor->PauseGame();
}

void PauseMenuController::OnButtonResumeClick() {
    GameMotor::Required().ResumeGame();
}

TB_REGISTER_COMPONENT(PauseMenuController, 0)
TB_BIND_OPERATION(PauseMenuController, OnButtonResumeClick)

} // namespace Korvel
