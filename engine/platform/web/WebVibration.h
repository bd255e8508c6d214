// The haptic cues on a phone's browser: navigator.vibrate with one short pulse per impact pattern,
// the plain vibration and a continuous haptic for its duration. Browsers without the Vibration API
// (iOS Safari, desktops) ignore every cue.
#pragma once

#include "engine/haptics/Haptics.h"

namespace engine::web {

class WebVibration : public HapticsBackend {
public:
    void PlayPattern(HapticPattern pattern) override;
    void Vibrate() override;
    // duration in seconds (at most 30); intensity and sharpness cannot be expressed by the API.
    void StartContinuous(float intensity, float sharpness, float duration) override;
    void StopContinuous() override;
};

} // namespace engine::web
