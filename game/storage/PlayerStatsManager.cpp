/*
 * Keeps the play statistics in the key-value store and raises an event for some of them. Getters
 * go through StoredValues, which puts the key's default in place of an absent value, one of
 * another kind or one out of range; setters write straight to the store, so a bad value is
 * accepted on writing and replaced only on reading. Highscore, played games and milestone changes
 * are announced after the write; finished levels, play duration and the tutorial value are stored
 * silently.
 */
#include "game/storage/PlayerStatsManager.h"

#include "engine/core/Saturating.h"
#include "engine/data/Codecs.h"
#include "engine/store/KeyValueStore.h"
#include "game/storage/StorageEventsManager.h"
#include "game/storage/StorageKeys.h"
#include "game/storage/StoredValues.h"

namespace Korvel {
namespace {

// Takes the event as a member pointer so that the instance check stands in one place; with no
// manager the announcement is dropped. The parentheses around events->*raise are required, because
// a call binds tighter than ->*.
void Announce(void (StorageEventsManager::*raise)()) {
    if (StorageEventsManager* events = StorageEventsManager::Instance()) (events->*raise)();
}

} // namespace

int PlayerStatsManager::GetMaxFinishedLevel() const {
    return StoredValues::GetInt(StorageKeys::kMaxFinishedLevel);
}

// Stores nVal without comparing it with the earlier maximum. A negative value would read back as
// 0, the lower end of this key's range.
void PlayerStatsManager::SetMaxFinishedLevel(int nVal) {
    engine::Store().SetInt(StorageKeys::kMaxFinishedLevel, nVal);
}

int PlayerStatsManager::GetLastFinishedLevel() const {
    return StoredValues::GetInt(StorageKeys::kLastFinishedLevel);
}

void PlayerStatsManager::SetLastFinishedLevel(int nVal) {
    engine::Store().SetInt(StorageKeys::kLastFinishedLevel, nVal);
}

int PlayerStatsManager::GetHighscore() const {
    return StoredValues::GetInt(StorageKeys::kHighscore);
}

// The comparison is strict, so a tie is not a highscore. With nothing stored the highscore reads
// as 0, and a first score of 0 does not count either.
bool PlayerStatsManager::IsHighscore(int nValue) const {
    return GetHighscore() < nValue;
}

void PlayerStatsManager::UpdateIfHighscore(int nValue) {
    if (!IsHighscore(nValue)) return;
    // The write comes before the refresh and the event, since both the mirrors and any handler
    // that calls GetHighscore read the store.
    engine::Store().SetInt(StorageKeys::kHighscore, nValue);
    UpdateDebugInfo();
    Announce(&StorageEventsManager::StorageHighscoreChanged);
}

void PlayerStatsManager::IncreasePlayedGamesCount() {
    engine::Store().SetInt(StorageKeys::kPlayedGamesCount, engine::Saturating::Add(GetPlayedGamesCount(), 1));
    Announce(&StorageEventsManager::StoragePlayedGamesCountChanged);
}

int PlayerStatsManager::GetPlayedGamesCount() const {
    return StoredValues::GetInt(StorageKeys::kPlayedGamesCount);
}

void PlayerStatsManager::IncreaseTotalPlayDuration(float fValue) {
    // The old total is finite and at least 0, because GetFloat turns anything else into the
    // default 0.
    engine::Store().SetFloat(StorageKeys::kTotalPlayDuration,
                             engine::Saturating::AddFinite(GetTotalPlayDuration(), fValue));
}

float PlayerStatsManager::GetTotalPlayDuration() const {
    return StoredValues::GetFloat(StorageKeys::kTotalPlayDuration);
}

int PlayerStatsManager::GetMaxUnlockedMilestone() const {
    return StoredValues::GetInt(StorageKeys::kMaxUnlockedMilestone);
}

void PlayerStatsManager::SetMaxUnlockedMilestone(int nVal) {
    engine::Store().SetInt(StorageKeys::kMaxUnlockedMilestone, nVal);
    Announce(&StorageEventsManager::StorageMaxUnlockedMilestoneChanged);
}

// An absent milestone reads as 3, so the first increase on an empty store writes 4. Going through
// SetMaxUnlockedMilestone also raises the event.
void PlayerStatsManager::IncreaseMaxUnlockedMilestone() {
    SetMaxUnlockedMilestone(engine::Saturating::Add(GetMaxUnlockedMilestone(), 1));
}

int PlayerStatsManager::GetTutorialPlayed() const {
    return StoredValues::GetInt(StorageKeys::kTutorialPlayed);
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

void PlayerStatsManager::DescribeFields(engine::Fields<PlayerStatsManager>& f) {
    f.Field("nHighscore", &PlayerStatsManager::nHighscore);
    f.Field("nMaxFinishedLevel", &PlayerStatsManager::nMaxFinishedLevel);
    f.Field("nLastFinishedLevel", &PlayerStatsManager::nLastFinishedLevel);
}

} // namespace Korvel
