#include "game/storage/PlayerStatsManager.h"

#include "engine/data/Codecs.h"
#include "engine/store/KeyValueStore.h"
#include "game/storage/StorageEventsManager.h"
#include "game/storage/StorageKeys.h"

namespace Korvel {
namespace {

void Announce(void (StorageEventsManager::*raise)()) {
    if (StorageEventsManager* events = StorageEventsManager::Instance()) (events->*raise)();
}

} // namespace

int PlayerStatsManager::GetMaxFinishedLevel() const {
    return engine::Store().GetInt(StorageKeys::kMaxFinishedLevel, 0);
}

void PlayerStatsManager::SetMaxFinishedLevel(int nVal) {
    engine::Store().SetInt(StorageKeys::kMaxFinishedLevel, nVal);
}

int PlayerStatsManager::GetLastFinishedLevel() const {
    return engine::Store().GetInt(StorageKeys::kLastFinishedLevel, 0);
}

void PlayerStatsManager::SetLastFinishedLevel(int nVal) {
    engine::Store().SetInt(StorageKeys::kLastFinishedLevel, nVal);
}

int PlayerStatsManager::GetHighscore() const {
    return engine::Store().GetInt(StorageKeys::kHighscore, 0);
}

bool PlayerStatsManager::IsHighscore(int nValue) const {
    return GetHighscore() < nValue;
}

void PlayerStatsManager::UpdateIfHighscore(int nValue) {
    if (!IsHighscore(nValue)) return;
    engine::Store().SetInt(StorageKeys::kHighscore, nValue);
    UpdateDebugInfo();
    Announce(&StorageEventsManager::StorageHighscoreChanged);
}

void PlayerStatsManager::IncreasePlayedGamesCount() {
    engine::Store().SetInt(StorageKeys::kPlayedGamesCount, GetPlayedGamesCount() + 1);
    Announce(&StorageEventsManager::StoragePlayedGamesCountChanged);
}

int PlayerStatsManager::GetPlayedGamesCount() const {
    return engine::Store().GetInt(StorageKeys::kPlayedGamesCount, 0);
}

void PlayerStatsManager::IncreaseTotalPlayDuration(float fValue) {
    engine::Store().SetFloat(StorageKeys::kTotalPlayDuration, GetTotalPlayDuration() + fValue);
}

float PlayerStatsManager::GetTotalPlayDuration() const {
    return engine::Store().GetFloat(StorageKeys::kTotalPlayDuration, 0.0f);
}

int PlayerStatsManager::GetMaxUnlockedMilestone() const {
    return engine::Store().GetInt(StorageKeys::kMaxUnlockedMilestone,
                                  StorageKeys::kMaxUnlockedMilestoneDefault);
}

void PlayerStatsManager::SetMaxUnlockedMilestone(int nVal) {
    engine::Store().SetInt(StorageKeys::kMaxUnlockedMilestone, nVal);
    Announce(&StorageEventsManager::StorageMaxUnlockedMilestoneChanged);
}

void PlayerStatsManager::IncreaseMaxUnlockedMilestone() {
    SetMaxUnlockedMilestone(GetMaxUnlockedMilestone() + 1);
}

int PlayerStatsManager::GetTutorialPlayed() const {
    return engine::Store().GetInt(StorageKeys::kTutorialPlayed, 0);
}

void PlayerStatsManager::SetTutorialPlayed(int nPlayed) {
    engine::Store().SetInt(StorageKeys::kTutorialPlayed, nPlayed);
}

void PlayerStatsManager::UpdateDebugInfo() {
    nHighscore = GetHighscore();
    nMaxFinishedLevel = GetMaxFinishedLevel();
    nLastFinishedLevel = GetLastFinishedLevel();
}

TB_REGISTER_SINGLETON(PlayerStatsManager, 0)

} // namespace Korvel
