/*
 * Keeps the score, duration, level number and earnings of the current run and moves them into the
 * stored statistics. Preparing a game resets the score, time and touch flag and, unless it is a
 * rematch, derives the level number from the stored progress. Frames then watch for the first
 * press and, after it, add up the playing time. A finished game adds to the game count and total
 * duration; a win first records the level and score and moves the level number on.
 */
#include "game/hub/LevelData.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/FloatText.h"
#include "game/hub/GameMotor.h"
#include "game/hub/LevelManager.h"
#include "game/storage/InventoryManager.h"
#include "game/storage/PlayerStatsManager.h"
#include "game/storage/StorageKeys.h"
#include "game/storage/StoredValues.h"

namespace Korvel {

RunRecord* RunRecord::Current() {
    LevelManager* manager = LevelManager::Instance();
    return manager ? manager->datas : nullptr;
}

void LevelData::OnCreate() {
    ResetValues(true);
}

void LevelData::OnActivate() {
    if (GameMotor* motor = GameMotor::Instance()) {
        Subscribe<&LevelData::OnPrepareNewGame>(motor->OnPrepareNewGame);
        Subscribe<&LevelData::OnFinishGame>(motor->OnFinishGame);
    }
}

void LevelData::ResetValues(bool bIncreaseLevel) {
    nScore = 0;
    fRunDuration = 0.0f;
    bIsFirstTouchOccured = false;
    // The next level is one above the highest finished level: with 7 finished, the record gets 8.
    // With false the number already held stays.
    if (bIncreaseLevel) {
        PlayerStatsManager* stats = PlayerStatsManager::Instance();
        // Read straight from the store when the statistics manager is not created yet.
        nLevelNumber = engine::Saturating::Add(
            stats ? stats->GetMaxFinishedLevel() : StoredValues::GetInt(StorageKeys::kMaxFinishedLevel), 1);
    }
}

void LevelData::OnFrame() {
    // The run's duration counts the game time of the run once the runner is set going, so that
    // the stored total play duration is the sum of real runs (frozen while paused).
    if (const GameMotor* motor = GameMotor::Instance(); motor && motor->IsPlaying() && bIsFirstTouchOccured)
        fRunDuration += engine::Time::deltaTime();
    // The duration is added above this return because, after the first touch, every frame leaves
    // here. The frame that detects the touch adds no time itself.
    if (bIsFirstTouchOccured) return;
    // Every platform reports the primary pointer as the first touch: the left mouse button going
    // down, or the first finger beginning to touch.
    const bool mouseDown = engine::Input::GetMouseButtonDown(0);
    // The count is tested first, so touch 0 is asked for only when a finger is down.
    const bool touchBegan =
        engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
    if (mouseDown || touchBegan) OnFirstTouchOccured();
}

void LevelData::OnFirstTouchOccured() {
    // The flag is set before the event, so handlers already see it and the detector stays quiet
    // until the next reset.
    bIsFirstTouchOccured = true;
    if (LevelManager* manager = LevelManager::Instance(); manager && manager->controller)
        manager->controller->FirstTouchOccured();
}

bool LevelData::IsHighscore() const {
    PlayerStatsManager* stats = PlayerStatsManager::Instance();
    // The comparison is strict: equalling the stored highscore does not count. Without a
    // statistics manager the answer is false.
    return stats && nScore > stats->GetHighscore();
}

void LevelData::OnPrepareNewGame(bool bIsRematch) {
    ResetValues(!bIsRematch);
}

void LevelData::OnFinishGame(bool bWin) {
    PlayerStatsManager* stats = PlayerStatsManager::Instance();
    if (bWin) {
        engine::Log::Write("UpdatePlayerStats level:" + std::to_string(nLevelNumber));
        // Called before the null check below because it also advances the level number, which has
        // to happen even without a statistics manager.
        UpdatePlayerStats();
    }
    if (!stats) return;
    stats->IncreasePlayedGamesCount();
    // The logged total is read before this run is added, so it leaves out fRunDuration.
    engine::Log::Write("Total Play Duration: " + FloatText(stats->GetTotalPlayDuration()));
    stats->IncreaseTotalPlayDuration(fRunDuration);
}

void LevelData::UpdatePlayerStats() {
    engine::Log::Write("GameInstanceData: UpdatePlayerStats");
    // Keeps the number of the level just won: after winning level 7, both setters get 7 and the
    // record then holds 8.
    const int32_t n = nLevelNumber;
    PlayerStatsManager* stats = PlayerStatsManager::Instance();
    if (stats) {
        stats->SetLastFinishedLevel(n);
        stats->SetMaxFinishedLevel(n);
    }
    nLevelNumber = engine::Saturating::Add(n, 1);
    if (stats) stats->UpdateIfHighscore(nScore);
}

void LevelData::SaveEarningsOfCurrentInstance() {
    engine::Log::Write("GameInstanceData: SaveEarningsOfCurrentInstance");
    // The run's counts are not cleared here, and LevelManager::OnFinishGame still tests nCoins
    // afterwards. A second call would add the same earnings again.
    if (InventoryManager* inventory = InventoryManager::Instance()) {
        inventory->IncreaseCoinsCount(nCoins);
        inventory->IncreaseGemsCount(nGems);
    }
}

TB_REGISTER_COMPONENT(LevelData, 0)

void LevelData::DescribeFields(engine::Fields<LevelData>& f) {
    f.Field("nLevelNumber", &LevelData::nLevelNumber);
    f.Field("bIsFirstTouchOccured", &LevelData::bIsFirstTouchOccured);
    f.Field("nScore", &LevelData::nScore);
    f.Field("fRunDuration", &LevelData::fRunDuration);
    f.Field("nCoins", &LevelData::nCoins);
    f.Field("nGems", &LevelData::nGems);
}

} // namespace Korvel
