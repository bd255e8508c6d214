/*
 * Turns a level's outcome into the finish view's panels, labels and stored unlock progress. A
 * failure or a win picks the panel, the screen name to report and the rematch flag that the play
 * button later hands to the motor. While a blade is left to unlock, a win also takes one step off
 * the overlay's fill. The fill is saved as soon as the win is handled, the percentage near the end
 * of the sequence that animates both. LoadProgress reads the two values back at activation and
 * whenever a game is prepared.
 */
#include "game/ui/ViewFinishController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Operations.h"
#include "engine/ui/Text.h"
#include "engine/ui/View.h"
#include "game/hub/GameMotor.h"
#include "game/hub/LevelManager.h"
#include "game/storage/StorageKeys.h"
#include "game/storage/StoredValues.h"
#include "game/ui/ScreenVisit.h"
#include "game/ui/ViewVisibility.h"

namespace Korvel {

namespace {

// One band of the unlock progression, chosen by the level about to be played.
struct UnlockBand {
    float overlayStep;
    int spriteIndex; // -1: every blade is unlocked
    float percentPerWin;
};

// In a band that still has a blade, the steps of its wins add up to about 1: wins leading to
// levels 2 and 3 take 0.5 each, those to 4 through 6 take 0.33, and those to 7 through 10 and 11
// through 14 take 0.25. Moving a band's limit means changing its step and percentage to match.
UnlockBand BandFor(int level) {
    if (level <= 3) return {0.5f, 0, 50.0f};
    if (level <= 6) return {0.33f, 1, 33.3f};
    if (level <= 10) return {0.25f, 2, 25.0f};
    if (level <= 14) return {0.25f, 3, 25.0f};
    return {0.0f, -1, 0.0f};
}

void SetObjectActive(engine::Object* object, bool active) {
    if (object) object->SetActive(active);
}

template <class C> void SetComponentObjectActive(C* component, bool active) {
    if (component) component->object().SetActive(active);
}

void SetNumberLabel(engine::ui::Text* label, int64_t n) {
    if (label) label->SetNumber(n);
}

} // namespace

void ViewFinishController::DescribeFields(engine::Fields<ViewFinishController>& f) {
    f.Field("view", &ViewFinishController::view);
    f.Field("screenName", &ViewFinishController::screenName);
    f.Field("winPanelScreen", &ViewFinishController::winPanelScreen);
    f.Field("losePanelScreen", &ViewFinishController::losePanelScreen);
    f.Field("bladeImage", &ViewFinishController::bladeImage);
    f.Field("bladeImageFill", &ViewFinishController::bladeImageFill);
    f.Field("bladeSprites", &ViewFinishController::bladeSprites);
    f.Field("bladeFillSprites", &ViewFinishController::bladeFillSprites);
    f.Field("unlockPercentText", &ViewFinishController::unlockPercentText);
    f.Field("unlockedText", &ViewFinishController::unlockedText);
    f.Field("goHaloBackground", &ViewFinishController::goHaloBackground);
    f.Field("fillAmount", &ViewFinishController::fillAmount);
    f.Field("unlockPercent", &ViewFinishController::unlockPercent);
    f.Field("unlockPercentIncrement", &ViewFinishController::unlockPercentIncrement);
    f.Field("isUnlocked", &ViewFinishController::isUnlocked);
    f.Field("winDiamondText", &ViewFinishController::winDiamondText);
    f.Field("loseDiamondText", &ViewFinishController::loseDiamondText);
    f.Field("diamondAmount", &ViewFinishController::diamondAmount);
    f.Field("isRematch", &ViewFinishController::isRematch);
    f.Field("currentLevel", &ViewFinishController::currentLevel);
}

void ViewFinishController::OnActivate() {
    LevelManager* level = LevelManager::Instance();
    LevelController* hub = level ? level->controller : nullptr;
    if (hub) {
        Subscribe<&ViewFinishController::OnLevelFailed>(hub->OnLevelFailed);
        Subscribe<&ViewFinishController::OnLevelCompleted>(hub->OnLevelCompleted);
        Subscribe<&ViewFinishController::OnLevelDraw>(hub->OnLevelDraw);
        Subscribe<&ViewFinishController::OnDiamondAmountChanged>(hub->OnDiamondAmountChanged);
    }
    GameMotor* motor = GameMotor::Instance();
    if (motor) Subscribe<&ViewFinishController::OnPrepareNewGame>(motor->OnPrepareNewGame);
    LoadProgress();
}

void ViewFinishController::LoadProgress() {
    if (LevelManager* level = LevelManager::Instance(); level && level->datas)
        currentLevel = level->datas->nLevelNumber;
    fillAmount = StoredValues::GetFloat(StorageKeys::kFillAmount);
    unlockPercent = StoredValues::GetInt(StorageKeys::kUnlockPercent);
}

void ViewFinishController::OnPrepareNewGame(bool) {
    LoadProgress();
}

void ViewFinishController::OnDiamondAmountChanged(int amount) {
    diamondAmount = amount;
    SetNumberLabel(winDiamondText, amount);
    SetNumberLabel(loseDiamondText, amount);
}

void ViewFinishController::OnLevelFailed() {
    isRematch = true;
    SetObjectActive(winPanelScreen, false);
    SetObjectActive(losePanelScreen, true);
    screenName = ScreenName::Lose;
}

void ViewFinishController::OnLevelDraw() {
    screenName = ScreenName::Lose;
}

void ViewFinishController::OnLevelCompleted() {
    isRematch = false;
    SetObjectActive(losePanelScreen, false);
    SetObjectActive(winPanelScreen, true);
    screenName = ScreenName::Win;

    // The level lifecycle finished the won game first, so the record already holds the next level.
    if (LevelManager* level = LevelManager::Instance(); level && level->datas)
        currentLevel = level->datas->nLevelNumber;
    engine::Log::Write("CURRENT LEVEL" + std::to_string(currentLevel));

    // A win that completed a blade leaves the unlocked label up, so the percentage label is
    // brought back before it starts to climb again.
    ShowUnlockedLabel(false);

    const UnlockBand band = BandFor(currentLevel);
    if (band.spriteIndex >= 0) {
        fillAmount -= band.overlayStep;
        const size_t index = static_cast<size_t>(band.spriteIndex);
        if (bladeImage && index < bladeSprites.size()) bladeImage->SetSprite(bladeSprites[index]);
        if (bladeImageFill && index < bladeFillSprites.size())
            bladeImageFill->SetSprite(bladeFillSprites[index]);
        unlockPercentIncrement = band.percentPerWin;
    } else {
        SetComponentObjectActive(bladeImage, false);
        SetObjectActive(goHaloBackground, false);
    }

    // The target is passed by value ahead of the reset below, so the overlay still shrinks to its
    // low end on screen while the field and the store already hold 1.0 for the next blade.
    StartSequence(ChangeImageFill(bladeImageFill, fillAmount));

    // Three steps of 0.33 from 1.0 leave 0.01 and not 0, so the test needs some slack. Before a
    // band's last win the fill is 0.25 or more, which stays above the threshold.
    if (fillAmount <= kFillResetThreshold) fillAmount = 1.0f;
    engine::Store().SetFloat(StorageKeys::kFillAmount, fillAmount);
}

engine::Sequence ViewFinishController::ChangeImageFill(engine::ui::Image* image, float target) {
    float elapsed = 0.0f;
    const float startPercent = static_cast<float>(unlockPercent);
    while (elapsed < kFillDuration) {
        const float t = std::clamp(elapsed / kFillDuration, 0.0f, 1.0f);
        // Each step closes the fraction t of the distance still left, not of the whole way, so the
        // overlay runs ahead of the percentage. From 1.0 toward 0.5, a step at t = 0.1 gives 0.95
        // and a next one at t = 0.2 gives 0.86.
        if (image) image->SetFillAmount(image->fillAmount + (target - image->fillAmount) * t);
        const float percent = startPercent + unlockPercentIncrement * t;
        // The fraction is cut off and 1 added, so a stored 0 shows as 1 in the first frame. With
        // an increment of 33.3 and a last t of 0.99, three wins end at 33, 66 and 99, so the
        // unlock threshold has to lie below 100.
        unlockPercent = static_cast<int32_t>(percent) + 1;
        if (unlockPercentText) unlockPercentText->SetPercent(unlockPercent);
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame();
    }
    // The loop ends before a step with t = 1 is drawn, so the exact target is set here.
    if (image) image->SetFillAmount(target);
    co_await engine::NextFrame();

    if (unlockPercent < kUnlockThreshold) {
        isUnlocked = false;
    } else {
        isUnlocked = true;
        // Zeroed before it is stored, so the next blade counts from 0. The label is not rewritten
        // and keeps its last number until it is hidden.
        unlockPercent = 0;
    }
    co_await engine::NextFrame();

    engine::Store().SetInt(StorageKeys::kUnlockPercent, unlockPercent);
    co_await engine::NextFrame();

    ShowUnlockedLabel(isUnlocked);
    co_await engine::NextFrame();

    isUnlocked = false;
}

void ViewFinishController::ShowUnlockedLabel(bool unlocked) {
    SetComponentObjectActive(unlockPercentText, !unlocked);
    SetComponentObjectActive(unlockedText, unlocked);
}

void ViewFinishController::OnButtonPlayClick() {
    GameMotor::Required().StartGameInstantly(isRematch);
}

void ViewFinishController::OnVisibilityChanged(float f) {
    // Other visibility steps are ignored. An outcome handler must have run by now, since the visit
    // is reported under the screenName it set.
    if (ClassifyVisibility(view, f) == VisibilityStep::Shown) OnShow();
}

void ViewFinishController::OnShow() {
    ReportScreenVisit(screenName);
}

TB_REGISTER_COMPONENT(ViewFinishController, 0)
TB_BIND_OPERATION(ViewFinishController, OnVisibilityChanged)
TB_BIND_OPERATION(ViewFinishController, OnButtonPlayClick)

} // namespace Korvel
