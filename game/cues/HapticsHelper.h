// HapticsHelper: the game's named vibration cues over the engine's haptics service. Every cue but
// the continuous haptic first asks the settings for the vibration flag and plays only when it is
// above 0; nothing is cached, so a change in the settings counts from the very next cue.
#pragma once

#include "engine/scene/Component.h"

namespace Korvel {

class HapticsHelper : public engine::Component {
    TB_COMPONENT(HapticsHelper)
public:
    static void DescribeFields(engine::Fields<HapticsHelper>&) {}

    static void VibrateHandheld();
    static void CollectibleGrabbed();
    static void ShortLightPulse();
    static void MidLightPulse();
    static void StartContinuousHaptic();
    static void StopContinous();
    static void ShortStrongPulse();
    static void LevelFail();
    static void LevelSuccess();
    static void StrongPulse();
};

} // namespace Korvel
