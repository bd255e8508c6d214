/*
 * Reads and writes the player's settings under fixed string keys, with reads going through
 * StoredValues and writes straight to the engine's store. The flag setters share one path,
 * ChangeFlag, which compares, stores and then raises the event of that setting; the player name
 * bypasses it and raises none. Two static readers answer without a manager instance by reading the
 * same keys themselves, so both routes must keep using the same key constants.
 */
#include "game/storage/GameSettingsManager.h"

#include <string>

#include "engine/data/Codecs.h"
#include "engine/platform/Platform.h"
#include "engine/store/KeyValueStore.h"
#include "game/storage/StorageKeys.h"
#include "game/storage/StoredValues.h"

namespace Korvel {

template <class Event>
void GameSettingsManager::ChangeFlag(const char* key, int defaultValue, int value, Event& changed) {
    // Setting the value already held neither writes nor notifies: with 1 read back, a call with 1
    // ends here, while a call with 0 stores 0 and raises the event once. A handler that sets the
    // same value again therefore does not loop.
    if (StoredValues::GetInt(key) == value) return;
    engine::Store().SetInt(key, value);
    changed.Raise();
}

int GameSettingsManager::GetMusicIsEnabled() const {
    return StoredValues::GetInt(strMusicEnabled);
}

void GameSettingsManager::SetMusicIsEnabled(int nEnabled) {
    ChangeFlag(strMusicEnabled, StorageKeys::kSettingOnDefault, nEnabled, OnMusicActivationChanged);
}

int GameSettingsManager::GetSoundFxIsEnabled() const {
    return StoredValues::GetInt(strSfxEnabled);
}

void GameSettingsManager::SetSoundFxIsEnabled(int nEnabled) {
    ChangeFlag(strSfxEnabled, StorageKeys::kSettingOnDefault, nEnabled, OnSfxActivationChanged);
}

int GameSettingsManager::GetRemainderIsEnabled() const {
    return StoredValues::GetInt(strRemainderEnabled);
}

void GameSettingsManager::SetRemainderIsEnabled(int nEnabled) {
    ChangeFlag(strRemainderEnabled, StorageKeys::kSettingOnDefault, nEnabled, OnRemainderActivationChanged);
}

int GameSettingsManager::GetVibrationIsEnabled() const {
    // Read on every pulse: the key is made once, as it is too long for a string's inline buffer.
    static const std::string key = strVibrationEnabled;
    return StoredValues::GetInt(key);
}

void GameSettingsManager::SetVibrationIsEnabled(int nEnabled) {
    ChangeFlag(strVibrationEnabled, StorageKeys::kSettingOnDefault, nEnabled, OnVibrationActivationChanged);
}

int GameSettingsManager::GetUsageAgreementAccepted() const {
    return StoredValues::GetInt(strUsageAgreementAccepted);
}

void GameSettingsManager::SetUsageAgreementAccepted(int nAccepted) {
    ChangeFlag(strUsageAgreementAccepted, StorageKeys::kUsageAgreementAcceptedDefault, nAccepted,
               OnUsageAgreementAcceptanceChanged);
}

std::string GameSettingsManager::GetPlayerName() const {
    return StoredValues::GetString(strPlayerName);
}

void GameSettingsManager::SetPlayerName(const std::string& str) {
    engine::Store().SetString(strPlayerName, str.empty() ? std::string(strPlayerNameDefault) : str);
}

int GameSettingsManager::GetReducedMotionIsEnabled() const {
    return StoredValues::GetInt(strReducedMotion);
}

void GameSettingsManager::SetReducedMotionIsEnabled(int nEnabled) {
    ChangeFlag(strReducedMotion, StorageKeys::kReducedMotionDefault, nEnabled, OnReducedMotionChanged);
}

// The system's wish is asked first and wins, so the setting can add reduced motion but not switch
// it off. For the setting, only values above 0 count as on.
bool GameSettingsManager::MotionReduced() {
    if (engine::Platform::prefersReducedMotion()) return true;
    if (GameSettingsManager* settings = Instance()) return settings->GetReducedMotionIsEnabled() > 0;
    return StoredValues::GetInt(strReducedMotion) > 0;
}

int GameSettingsManager::ReadVibrationIsEnabled() {
    if (GameSettingsManager* settings = Instance()) return settings->GetVibrationIsEnabled();
    return StoredValues::GetInt(strVibrationEnabled);
}

TB_REGISTER_SINGLETON(GameSettingsManager, 0)

} // namespace Korvel
