#include "game/storage/StoredValues.h"

#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/FloatText.h"
#include "game/storage/StorageKeys.h"

namespace Korvel::StoredValues {
namespace {

using engine::StoreKind;
namespace K = StorageKeys;

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr float kFloatMax = std::numeric_limits<float>::max();

struct KeyRule {
    std::string key; // made once: reads on every frame must not allocate
    StoreKind kind = StoreKind::Int;
    int32_t intDefault = 0;
    int32_t intMin = kIntMin;
    int32_t intMax = kIntMax;
    float floatDefault = 0.0f;
    float floatMin = -kFloatMax;
    float floatMax = kFloatMax;
    const char* stringDefault = "";
};

KeyRule Int(const char* key, int32_t value, int32_t min = kIntMin, int32_t max = kIntMax) {
    KeyRule rule{key, StoreKind::Int};
    rule.intDefault = value;
    rule.intMin = min;
    rule.intMax = max;
    return rule;
}
KeyRule Float(const char* key, float value, float min, float max) {
    KeyRule rule{key, StoreKind::Float};
    rule.floatDefault = value;
    rule.floatMin = min;
    rule.floatMax = max;
    return rule;
}

KeyRule String(const char* key, const char* value) {
    KeyRule rule{key, StoreKind::String};
    rule.stringDefault = value;
    return rule;
}

// Ranges are what the game itself can write: levels start at 1, counts the game only raises start at
// 0, the range level stops at its cap, percentages and fills stay in their scales. Gem and coin
// counts may go below zero and settings flags take any integer.
const std::vector<KeyRule>& Rules() {
    static const std::vector<KeyRule> rules = {
        Int(K::kDiamond, K::kDiamondDefault, 0),
        Int(K::kDamageLevel, K::kDamageLevelDefault, 1),
        Int(K::kIncomeLevel, K::kIncomeLevelDefault, 1),
        Int(K::kMaxThrowLevel, K::kMaxThrowLevelDefault, 1, 40),
        Int(K::kIsMaxRange, K::kIsMaxRangeDefault),
        Float(K::kWinPosZ, K::kWinPosZDefault, -kFloatMax, kFloatMax),
        Float(K::kFillAmount, K::kFillAmountDefault, 0.0f, 1.0f),
        Int(K::kUnlockPercent, K::kUnlockPercentDefault, 0, 100),
        Int(K::kMaxFinishedLevel, 0, 0),
        Int(K::kLastFinishedLevel, 0, 0),
        Int(K::kHighscore, 0, 0),
        Int(K::kPlayedGamesCount, 0, 0),
        Float(K::kTotalPlayDuration, 0.0f, 0.0f, kFloatMax),
        Int(K::kTutorialPlayed, 0),
        Int(K::kMaxUnlockedMilestone, K::kMaxUnlockedMilestoneDefault),
        Int(K::kGemsCount, 0),
        Int(K::kCoinsCount, 0),
        Int(K::kMusicEnabled, K::kSettingOnDefault),
        Int(K::kSfxEnabled, K::kSettingOnDefault),
        Int(K::kVibrationEnabled, K::kSettingOnDefault),
        Int(K::kRemainderEnabled, K::kSettingOnDefault),
        Int(K::kUsageAgreementAccepted, K::kUsageAgreementAcceptedDefault),
        String(K::kPlayerName, K::kPlayerNameDefault),
        Int(K::kReducedMotion, K::kReducedMotionDefault),
        String(K::kLanguage, ""),
        Int(K::kTextSize, K::kTextSizeDefault, 0, 1),
    };
    return rules;
}

std::set<std::string, std::less<>>& Warned() {
    static std::set<std::string, std::less<>> warned;
    return warned;
}

std::string DefaultText(const KeyRule& rule) {
    switch (rule.kind) {
    case StoreKind::Int:
        return std::to_string(rule.intDefault);
    case StoreKind::Float:
        return FloatText(rule.floatDefault);
    case StoreKind::String: { // appended piece by piece: GCC 12 at -O3 sees a false overlap in a + b + c
        std::string text = "\"";
        text += rule.stringDefault;
        text += '"';
        return text;
    }
    }
    return "";
}

void WarnOnce(const KeyRule& rule, const std::string& problem) {
    if (!Warned().emplace(rule.key).second) return;
    engine::Log::Warn("store: \"" + rule.key + "\" " + problem + "; reading the default " +
                      DefaultText(rule));
}

// The rule of key, of the kind asked for; a key the game does not know is read with its kind's zero
// as default and no range.
const KeyRule& RuleFor(std::string_view key, StoreKind kind, KeyRule& unknown) {
    for (const KeyRule& rule : Rules())
        if (rule.key == key && rule.kind == kind) return rule;
    unknown.key = std::string(key);
    unknown.kind = kind;
    return unknown;
}

// False, with a warning, when the key holds a value of another kind.
bool HoldsKind(const KeyRule& rule) {
    const std::optional<StoreKind> held = engine::Store().KindOf(rule.key);
    if (!held || *held == rule.kind) return true;
    WarnOnce(rule, std::string("holds a ") + engine::StoreKindName(*held) + " value, not a" +
                       (rule.kind == StoreKind::Int ? "n " : " ") + engine::StoreKindName(rule.kind));
    return false;
}

} // namespace

int32_t GetInt(std::string_view key) {
    KeyRule unknown;
    const KeyRule& rule = RuleFor(key, StoreKind::Int, unknown);
    if (!HoldsKind(rule)) return rule.intDefault;
    const int32_t value = engine::Store().GetInt(rule.key, rule.intDefault);
    if (value >= rule.intMin && value <= rule.intMax) return value;
    WarnOnce(rule, "holds " + std::to_string(value) + ", outside " + std::to_string(rule.intMin) + ".." +
                       std::to_string(rule.intMax));
    return rule.intDefault;
}

float GetFloat(std::string_view key) {
    KeyRule unknown;
    const KeyRule& rule = RuleFor(key, StoreKind::Float, unknown);
    if (!HoldsKind(rule)) return rule.floatDefault;
    const float value = engine::Store().GetFloat(rule.key, rule.floatDefault);
    if (std::isfinite(value) && value >= rule.floatMin && value <= rule.floatMax) return value;
    WarnOnce(rule, "holds " + FloatText(value) + ", outside " + FloatText(rule.floatMin) + ".." +
                       FloatText(rule.floatMax));
    return rule.floatDefault;
}

std::string GetString(std::string_view key) {
    KeyRule unknown;
    const KeyRule& rule = RuleFor(key, StoreKind::String, unknown);
    if (!HoldsKind(rule)) return rule.stringDefault;
    return engine::Store().GetString(rule.key, rule.stringDefault);
}

void ResetWarnings() {
    Warned().clear();
}

} // namespace Korvel::StoredValues
