/*
 * Swaps the tutorial overlay and the rest of the interface on two events: preparing a new game
 * brings the overlay up, and the player's first click takes it down.
 */
#include "game/ui/TutorialUIController.h"

#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"
#include "game/hub/GameMotor.h"
#include "game/hub/LevelManager.h"

namespace Korvel {

void TutorialUIController::DescribeFields(engine::Fields<TutorialUIController>& f) {
    f.Field("tutorialUI", &TutorialUIController::tutorialUI);
    f.Field("otherUI", &TutorialUIController::otherUI);
}

void TutorialUIController::OnActivate() {
    LevelManager* level = LevelManager::Instance();
    LevelController* hub = level ? level->controller : nullptr;
    if (hub) Subscribe<&TutorialUIController::DeactivateTutorialMenu>(hub->OnFirstPlayerClicked);
    GameMotor* motor = GameMotor::Instance();
    if (motor) Subscribe<&TutorialUIController::ShowTutorial>(motor->OnPrepareNewGame);
}

void TutorialUIController::ShowTutorial(bool) {
    LevelManager* level = LevelManager::Instance();
    // Only numbers above 1 are turned away; without level data the interface stays as it is.
    if (!level || !level->datas || level->datas->nLevelNumber > 1) return;
    if (tutorialUI) tutorialUI->SetActive(true);
    for (engine::Object* other : otherUI)
        if (other) other->SetActive(false);
}

void TutorialUIController::DeactivateTutorialMenu() {
    if (tutorialUI) tutorialUI->SetActive(false);
    // Starts at 1, so the order of the list matters: with three entries, 1 and 2 come back and 0
    // is left alone. There is no level test here, so this happens each time the event comes.
    for (size_t i = 1; i < otherUI.size(); ++i)
        if (otherUI[i]) otherUI[i]->SetActive(true);
}

TB_REGISTER_COMPONENT(TutorialUIController, 0)

} // namespace Korvel
