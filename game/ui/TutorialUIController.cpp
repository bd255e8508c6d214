#include "game/ui/TutorialUIController.h"

#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"
#include "game/core/GameMotor.h"
#include "game/core/LevelManager.h"

namespace Korvel {

void TutorialUIController::DescribeFields(engine::Fields<TutorialUIController>& f) {
    f.Field("tutorialUI", &TutorialUIController::tutorialUI);
    f.Field("otherUI", &TutorialUIController::otherUI);
}

void TutorialUIController::OnActivate() {
    LevelManager* level = LevelManager::Instance();
    subscribedLevel_ = level ? level->controller : nullptr;
    if (subscribedLevel_)
        subscribedLevel_->OnFirstPlayerClicked.Subscribe<&TutorialUIController::DeactivateTutorialMenu>(this);
    subscribedMotor_ = GameMotor::Instance();
    if (subscribedMotor_)
        subscribedMotor_->OnPrepareNewGame.Subscribe<&TutorialUIController::ShowTutorial>(this);
}

void TutorialUIController::OnDeactivate() {
    if (subscribedLevel_)
        subscribedLevel_->OnFirstPlayerClicked.Unsubscribe<&TutorialUIController::DeactivateTutorialMenu>(
            this);
    if (subscribedMotor_)
        subscribedMotor_->OnPrepareNewGame.Unsubscribe<&TutorialUIController::ShowTutorial>(this);
    subscribedLevel_ = nullptr;
    subscribedMotor_ = nullptr;
}

void TutorialUIController::ShowTutorial(bool) {
    LevelManager* level = LevelManager::Instance();
    if (!level || !level->datas || level->datas->nLevelNumber > 1) return;
    if (tutorialUI) tutorialUI->SetActive(true);
    for (engine::Object* other : otherUI)
        if (other) other->SetActive(false);
}

void TutorialUIController::DeactivateTutorialMenu() {
    if (tutorialUI) tutorialUI->SetActive(false);
    for (size_t i = 1; i < otherUI.size(); ++i)
        if (otherUI[i]) otherUI[i]->SetActive(true);
}

TB_REGISTER_COMPONENT(TutorialUIController, 0)

} // namespace Korvel
