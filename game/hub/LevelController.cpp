/*
 * Passes the events of a level to subscribers and keeps two diamond counts, the run's and the
 * stored total. Preparing a game clears the first, reloads the second and reopens the level.
 * Failing, completing or drawing closes it again through the shared isLevelEnded flag, so at most
 * one outcome is announced per prepared game. Failing and completing add the run's diamonds to the
 * total and store it before their event goes out.
 */
#include "game/hub/LevelController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/data/Codecs.h"
#include "engine/store/KeyValueStore.h"
#include "game/hub/GameMotor.h"
#include "game/hub/LevelManager.h"
#include "game/storage/StorageKeys.h"
#include "game/storage/StoredValues.h"
#include "game/upgrades/UpgradesManager.h"

namespace Korvel {

LevelOutcome* LevelOutcome::Current() {
    LevelManager* manager = LevelManager::Instance();
    // Callers get null without a manager, and also until LevelManager::OnCreate has added the hub.
    return manager ? manager->controller : nullptr;
}

void LevelController::OnActivate() {
    if (GameMotor* motor = GameMotor::Instance())
        Subscribe<&LevelController::OnPrepareNewGame>(motor->OnPrepareNewGame);
}

void LevelController::OnPrepareNewGame(bool) {
    currentDiamondAmount = 0;
    // The stored value replaces the one in memory, so the sums made at the end of this level start
    // from what the store holds now.
    totalDiamondAmount = StoredValues::GetInt(StorageKeys::kDiamond);
    OnDiamondAmountChanged.Raise(currentDiamondAmount);
    isLevelEnded = false;
}

void LevelOutcome::FailLevel() {
    if (isLevelEnded) return;
    // With a total of 120 and 15 collected in the run, 135 is stored. The run's count stays as it
    // is, and the isLevelEnded check above keeps a second outcome from adding it again.
    totalDiamondAmount = engine::Saturating::Add(totalDiamondAmount, currentDiamondAmount);
    engine::Store().SetInt(StorageKeys::kDiamond, totalDiamondAmount);
    // Set before the event, so a handler that reports another outcome returns at the guard instead
    // of raising a second one.
    isLevelEnded = true;
    engine::Log::Write("<color='purple'>LevelEventsManager OnLevelFailed</color>");
    OnLevelFailed.Raise();
}

void LevelOutcome::CompleteLevel() {
    if (isLevelEnded) return;
    totalDiamondAmount = engine::Saturating::Add(totalDiamondAmount, currentDiamondAmount);
    engine::Store().SetInt(StorageKeys::kDiamond, totalDiamondAmount);
    // Runs once the new total is stored, so a read of kDiamond in there already includes this run.
    if (UpgradesManager* upgrades = UpgradesManager::Instance()) upgrades->SetStats();
    isLevelEnded = true;
    engine::Log::Write("<color='purple'>LevelEventsManager OnLevelCompleted</color>");
    OnLevelCompleted.Raise();
}

void LevelController::DrawLevel() {
    if (isLevelEnded) return;
    isLevelEnded = true;
    engine::Log::Write("<color='purple'>LevelEventsManager OnLevelDraw</color>");
    OnLevelDraw.Raise();
}

void LevelController::CompleteStage(int nStage) {
    engine::Log::Write("<color='purple'>LevelEventsManager OnStageCompleted: </color>" +
                       std::to_string(nStage));
    OnStageCompleted.Raise(nStage);
}

void LevelController::ChangeStage(int nStage) {
    engine::Log::Write("<color='purple'>LevelEventsManager OnStageChanged: </color>" +
                       std::to_string(nStage));
    OnStageChanged.Raise(nStage);
}

void LevelController::ChangeLevel(int nLevel) {
    engine::Log::Write("<color='purple'>LevelEventsManager OnLevelChanged: </color>" +
                       std::to_string(nLevel));
    OnLevelChanged.Raise(nLevel);
}

void LevelController::FirstTouchOccured() {
    OnFirstTouchOccured.Raise();
}

void LevelOutcome::OnFirstPlayerInput() {
    OnFirstPlayerClicked.Raise();
}

void LevelController::ChangeLevelProgressValue(float fMin, float fMax, float fVal) {
    OnLevelProgressValueChanged.Raise(fMin, fMax, fVal);
}

void LevelController::UpdateScoreValue() {
    OnScoreValueUpdated.Raise();
}

void LevelOutcome::DiamondIncreased(int amount) {
    // Only the run's count grows here; the store is not touched until the level fails or
    // completes.
    currentDiamondAmount = engine::Saturating::Add(currentDiamondAmount, amount);
    OnDiamondAmountChanged.Raise(currentDiamondAmount);
}

void LevelOutcome::SpendDiamond(int amount) {
    // Takes from the stored total and leaves the run's count alone: with 135 stored, spending 50
    // writes 85. No diamond event is raised.
    totalDiamondAmount = engine::Saturating::Sub(totalDiamondAmount, amount);
    engine::Store().SetInt(StorageKeys::kDiamond, totalDiamondAmount);
}

TB_REGISTER_COMPONENT(LevelController, 0)

void LevelController::DescribeFields(engine::Fields<LevelController>& f) {
    f.Field("totalDiamondAmount", &LevelController::totalDiamondAmount);
}

} // namespace Korvel
