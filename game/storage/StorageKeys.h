// Every key the game keeps in the key-value store, with its kind and the default a read returns
// when the key is absent. Flags are integers, 1 on and 0 off. Defaults are never written by a read.
#pragma once

#include <cstdint>

namespace Korvel::StorageKeys {

// Currency and upgrades.
inline constexpr const char* kDiamond = "diamond"; // int, 0
inline constexpr int32_t kDiamondDefault = 0;
inline constexpr const char* kDamageLevel = "DamageLevel"; // int, 1
inline constexpr int32_t kDamageLevelDefault = 1;
inline constexpr const char* kIncomeLevel = "IncomeLevel"; // int, 1
inline constexpr int32_t kIncomeLevelDefault = 1;
inline constexpr const char* kMaxThrowLevel = "MaxThrowLevel"; // int, 1
inline constexpr int32_t kMaxThrowLevelDefault = 1;
inline constexpr const char* kIsMaxRange = "bIsMaxRange"; // int flag, 0
inline constexpr int32_t kIsMaxRangeDefault = 0;

// Gauntlet best distance and the finish view's blade unlock picture.
inline constexpr const char* kWinPosZ = "WinPosZ"; // float, 0
inline constexpr float kWinPosZDefault = 0.0f;
inline constexpr const char* kFillAmount = "FillAmount"; // float, 1
inline constexpr float kFillAmountDefault = 1.0f;
inline constexpr const char* kUnlockPercent = "UnlockPercent"; // int, 0
inline constexpr int32_t kUnlockPercentDefault = 0;

// Play statistics.
inline constexpr const char* kMaxFinishedLevel = "Stats_MaxFinishedLevel";         // int, 0
inline constexpr const char* kLastFinishedLevel = "Stats_LastFinishedLevel";       // int, 0
inline constexpr const char* kHighscore = "Stats_Highscore";                       // int, 0
inline constexpr const char* kPlayedGamesCount = "Stats_PlayedGamesCount";         // int, 0
inline constexpr const char* kTotalPlayDuration = "Stats_TotalPlayDuration";       // float, 0
inline constexpr const char* kTutorialPlayed = "Stats_TutorialPlayed";             // int, 0
inline constexpr const char* kMaxUnlockedMilestone = "Stats_MaxUnlockedMilestone"; // int, 3
inline constexpr int32_t kMaxUnlockedMilestoneDefault = 3;

// Inventory.
inline constexpr const char* kGemsCount = "GemsCount";   // int, 0
inline constexpr const char* kCoinsCount = "CoinsCount"; // int, 0

// Settings.
inline constexpr const char* kMusicEnabled = "MusicEnabled";                     // int flag, 1
inline constexpr const char* kSfxEnabled = "SfxEnabled";                         // int flag, 1
inline constexpr const char* kVibrationEnabled = "VibrationEnabled";             // int flag, 1
inline constexpr const char* kRemainderEnabled = "RemainderEnabled";             // int flag, 1
inline constexpr const char* kUsageAgreementAccepted = "UsageAgreementAccepted"; // int flag, 0
inline constexpr const char* kPlayerName = "PlayerName";                         // string, "Player"
inline constexpr const char* kReducedMotion = "ReducedMotion";                   // int flag, 0
inline constexpr int32_t kSettingOnDefault = 1;
inline constexpr int32_t kUsageAgreementAcceptedDefault = 0;
inline constexpr int32_t kReducedMotionDefault = 0;
inline constexpr const char* kPlayerNameDefault = "Player";
// The language chosen in the settings panel ("de", "pt-BR" ...; empty: the system's) and the text
// size (0 normal, 1 large).
inline constexpr const char* kLanguage = "Language"; // string, ""
inline constexpr const char* kTextSize = "TextSize"; // int, 0
inline constexpr int32_t kTextSizeDefault = 0;

} // namespace Korvel::StorageKeys
