// Controller rumble for the haptic cues.
#include "engine/platform/sdl/SdlRumble.h"

#include <SDL.h>

#include <algorithm>

namespace engine::sdl {
namespace {

struct Feel {
    float low, high; // motor strengths 0..1 (low: the heavy motor, high: the light one)
    unsigned ms;
};

Feel FeelOf(HapticPattern p) {
    switch (p) {
    case HapticPattern::Selection:
        return {0.10f, 0.25f, 25};
    case HapticPattern::Success:
        return {0.45f, 0.60f, 120};
    case HapticPattern::Warning:
        return {0.60f, 0.50f, 160};
    case HapticPattern::Failure:
        return {0.90f, 0.70f, 260};
    case HapticPattern::LightImpact:
        return {0.20f, 0.35f, 40};
    case HapticPattern::MediumImpact:
        return {0.45f, 0.50f, 60};
    case HapticPattern::HeavyImpact:
        return {0.85f, 0.80f, 90};
    case HapticPattern::RigidImpact:
        return {0.50f, 1.00f, 35};
    case HapticPattern::SoftImpact:
        return {0.40f, 0.15f, 80};
    }
    return {0.3f, 0.3f, 50};
}

Uint16 Motor(float v) {
    return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f);
}

} // namespace

// The controller subsystem (a scan of every joystick, several milliseconds) starts on the first cue
// or when the desktop warms it up after its first frame is shown, never on the way to that frame.
SdlRumble::SdlRumble() = default;

void SdlRumble::WarmUp() {
    if (!tried_) {
        tried_ = true;
        subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
}

SdlRumble::~SdlRumble() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SDL_GameController* SdlRumble::Controller() {
    WarmUp();
    if (!subsystem_) return nullptr;
    if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    if (!controller_) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (!SDL_IsGameController(i)) continue;
            controller_ = SDL_GameControllerOpen(i);
            if (controller_) break;
        }
    }
    return controller_;
}

void SdlRumble::Rumble(float low, float high, unsigned ms) {
    if (SDL_GameController* c = Controller()) SDL_GameControllerRumble(c, Motor(low), Motor(high), ms);
}

void SdlRumble::PlayPattern(HapticPattern pattern) {
    const Feel f = FeelOf(pattern);
    Rumble(f.low, f.high, f.ms);
}

// A phone's plain vibration lasts about 0.4 s at full strength.
void SdlRumble::Vibrate() {
    Rumble(1.0f, 1.0f, 400);
}

void SdlRumble::StartContinuous(float intensity, float sharpness, float duration) {
    // Sharpness moves the strength from the heavy motor to the light one; duration in seconds.
    const float i = std::clamp(intensity, 0.0f, 1.0f), s = std::clamp(sharpness, 0.0f, 1.0f);
    const unsigned ms = static_cast<unsigned>(std::clamp(duration, 0.0f, 30.0f) * 1000.0f);
    Rumble(i * (1.0f - 0.6f * s), i * (0.4f + 0.6f * s), ms);
}

void SdlRumble::StopContinuous() {
    Rumble(0.0f, 0.0f, 0);
}

} // namespace engine::sdl
