/*
 * Maps each named cue to a fixed engine haptic pattern. Some names share a pattern, so a cue's
 * feel is changed in its own method. PlayIfOn is the common path for patterns, while
 * VibrateHandheld tests the same flag itself because it calls a different engine function.
 */
#include "game/cues/HapticsHelper.h"

#include "engine/data/Codecs.h"
#include "engine/haptics/Haptics.h"
#include "game/storage/GameSettingsManager.h"

namespace Korvel {
namespace {

bool VibrationOn() {
    return GameSettingsManager::ReadVibrationIsEnabled() > 0;
}

void PlayIfOn(engine::HapticPattern pattern) {
    if (VibrationOn()) engine::Haptics::PlayPattern(pattern);
}

} // namespace

void HapticsHelper::VibrateHandheld() {
    if (VibrationOn()) engine::Haptics::Vibrate();
}

void HapticsHelper::CollectibleGrabbed() {
    PlayIfOn(engine::HapticPattern::LightImpact);
}

void HapticsHelper::ShortLightPulse() {
    PlayIfOn(engine::HapticPattern::LightImpact);
}

void HapticsHelper::MidLightPulse() {
    PlayIfOn(engine::HapticPattern::MediumImpact);
}

void HapticsHelper::StartContinuousHaptic() {
    engine::Haptics::StartContinuous(0.3f, 0.0f, 600.0f);
}

// Asks no setting, so a continuous haptic already running can be stopped even after vibration has
// been switched off.
void HapticsHelper::StopContinous() {
    engine::Haptics::StopContinuous();
}

void HapticsHelper::ShortStrongPulse() {
    PlayIfOn(engine::HapticPattern::HeavyImpact);
}

void HapticsHelper::LevelFail() {
    PlayIfOn(engine::HapticPattern::Failure);
}

void HapticsHelper::LevelSuccess() {
    PlayIfOn(engine::HapticPattern::Success);
}

void HapticsHelper::StrongPulse() {
    PlayIfOn(engine::HapticPattern::HeavyImpact);
}

TB_REGISTER_COMPONENT(HapticsHelper, 0)

} // namespace Korvel
