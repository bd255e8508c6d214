// The haptics service: named impact patterns, the device's plain vibration and a continuous haptic.
// A platform installs its backend (SDL rumble, browser vibration); without one, every cue is
// recorded to the trace as {"kind":"haptic","cue":NAME,...}, which is what the headless runner sees.
#pragma once

#include <string_view>

namespace engine {

enum class HapticPattern {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

// "LightImpact", "Failure", ...
const char* HapticPatternName(HapticPattern pattern);

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void PlayPattern(HapticPattern pattern) = 0;
    virtual void Vibrate() = 0;
    // intensity and sharpness 0..1; duration in the backend's unit.
    virtual void StartContinuous(float intensity, float sharpness, float duration) = 0;
    virtual void StopContinuous() = 0;
};

// Records each cue to the trace: cue "LightImpact" etc. for patterns, "Vibrate", "ContinuousStart"
// (with intensity, sharpness and duration) and "ContinuousStop". Given a backend to play on (a
// window's run with a trace), it plays there as well.
class RecordingHapticsBackend : public HapticsBackend {
public:
    explicit RecordingHapticsBackend(HapticsBackend* playsOn = nullptr) : inner_(playsOn) {}
    void PlayPattern(HapticPattern pattern) override;
    void Vibrate() override;
    void StartContinuous(float intensity, float sharpness, float duration) override;
    void StopContinuous() override;

private:
    HapticsBackend* inner_ = nullptr;
};

class Haptics {
public:
    static void PlayPattern(HapticPattern pattern);
    static void Vibrate();
    static void StartContinuous(float intensity, float sharpness, float duration);
    static void StopContinuous();

    // null: back to the recording backend.
    static void SetBackend(HapticsBackend* backend);
    static HapticsBackend& backend();
};

} // namespace engine
