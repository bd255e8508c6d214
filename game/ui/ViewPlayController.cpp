/*
 * Feeds the in-game display: level labels, progress slider, score and diamond count. The values
 * come from three places: the progress and the run's diamonds arrive with the hub's events, the
 * level number and score are read from the level record, and the diamond total is read from the
 * store at each update. Nothing is cached here, so whoever raises an event must have updated the
 * record or the store first.
 */
#include "game/ui/ViewPlayController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/data/Codecs.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Operations.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"
#include "game/hub/GameMotor.h"
#include "game/hub/LevelManager.h"
#include "game/storage/StorageKeys.h"
#include "game/storage/StoredValues.h"
#include "game/ui/ScreenVisit.h"
#include "game/ui/ViewVisibility.h"
#include "game/upgrades/UpgradesManager.h"

namespace Korvel {

namespace {

int StoredDiamondTotal() {
    return StoredValues::GetInt(StorageKeys::kDiamond);
}

} // namespace

void ViewPlayController::DescribeFields(engine::Fields<ViewPlayController>& f) {
    f.Field("view", &ViewPlayController::view);
    f.Field("screenName", &ViewPlayController::screenName);
    f.Field("sliderLevelProgress", &ViewPlayController::sliderLevelProgress);
    f.Field("textLevelFrom", &ViewPlayController::textLevelFrom);
    f.Field("textLevelTo", &ViewPlayController::textLevelTo);
    f.Field("textScore", &ViewPlayController::textScore);
    f.Field("diamondText", &ViewPlayController::diamondText);
}

void ViewPlayController::OnActivate() {
    GameMotor* motor = GameMotor::Instance();
    if (motor) {
        Subscribe<&ViewPlayController::OnPrepareNewGame>(motor->OnPrepareNewGame);
        Subscribe<&ViewPlayController::OnStartGame>(motor->OnStartGame);
    }
    LevelManager* level = LevelManager::Instance();
    LevelController* hub = level ? level->controller : nullptr;
    // The motor, the hub and the upgrades manager are checked separately, so one that is absent
    // costs just its own updates and the rest of the display still works.
    if (hub) {
        Subscribe<&ViewPlayController::OnLevelProgressValueChanged>(hub->OnLevelProgressValueChanged);
        Subscribe<&ViewPlayController::OnScoreValueChanged>(hub->OnScoreValueUpdated);
        Subscribe<&ViewPlayController::UpdateDiamondLabel>(hub->OnDiamondAmountChanged);
    }
    UpgradesManager* upgrades = UpgradesManager::Instance();
    if (upgrades) Subscribe<&ViewPlayController::UpdateTotalDiamondLabel>(upgrades->OnSpentDiamond);
}

void ViewPlayController::OnPrepareNewGame(bool) {
    UpdateLevelLabels();
    // A new game starts from the saved total alone, which drops the previous run's amount from the
    // label.
    SetDiamondText(StoredDiamondTotal());
}

void ViewPlayController::UpdateLevelLabels() {
    LevelManager* level = LevelManager::Instance();
    if (!level || !level->datas) return;
    const int n = level->datas->nLevelNumber;
    if (textLevelFrom) textLevelFrom->SetLocalized("hud.chapter", n);
    // For level 7 the two labels get 7 and 8. The saturating add keeps the next number from
    // wrapping to a negative one at the top of the int range.
    if (textLevelTo) textLevelTo->SetNumber(engine::Saturating::Add(n, 1));
}

void ViewPlayController::OnLevelProgressValueChanged(float fMin, float fMax, float fVal) {
    if (!sliderLevelProgress) return;
    // The range goes in before the value, so SetValue meets the new limits and not those of the
    // previous level.
    sliderLevelProgress->SetMinValue(fMin);
    sliderLevelProgress->SetMaxValue(fMax);
    sliderLevelProgress->SetValue(fVal);
}

void ViewPlayController::OnScoreValueChanged() {
    LevelManager* level = LevelManager::Instance();
    if (!textScore || !level || !level->datas) return;
    // The event carries no score, so the label shows what the record holds when the event is
    // raised.
    textScore->SetNumber(level->datas->nScore);
}

void ViewPlayController::UpdateDiamondLabel(int amount) {
    // The amount is the run's own diamonds, shown on top of the saved ones: 5 collected with 120
    // saved shows 125. It must not be part of the saved total yet, or it would be counted twice.
    SetDiamondText(amount + StoredDiamondTotal());
}

// Answers a purchase, so the sale has to store the reduced total before it raises OnSpentDiamond;
// otherwise the old total would be shown.
void ViewPlayController::UpdateTotalDiamondLabel() {
    SetDiamondText(StoredDiamondTotal());
}

void ViewPlayController::SetDiamondText(int value) {
    if (diamondText) diamondText->SetNumber(value);
}

void ViewPlayController::OnVisibilityChanged(float f) {
    DispatchVisibility(view, f, *this);
}

void ViewPlayController::OnShow() {
    engine::Log::Write("<color='green'>ViewPlayController OnShow</color>");
    ReportScreenVisit(screenName);
}

void ViewPlayController::OnHide() {
    engine::Log::Write("<color='yellow'>ViewPlayController OnHide</color>");
}

void ViewPlayController::OnButtonPauseClick() {
    GameMotor::Required().PauseGame();
}

void ViewPlayController::OnButtonExitClick() {
    GameMotor::Required().ExitGame(true);
}

TB_REGISTER_COMPONENT(ViewPlayController, 0)
TB_BIND_OPERATION(ViewPlayController, OnVisibilityChanged)
TB_BIND_OPERATION(ViewPlayController, OnButtonPauseClick)
TB_BIND_OPERATION(ViewPlayController, OnButtonExitClick)

} // namespace Korvel
