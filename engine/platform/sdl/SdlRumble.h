// The desktop haptics backend: each cue rumbles the first connected game controller
// (SDL_GameControllerRumble) with a strength and length chosen per pattern. Without a controller,
// or with one that cannot rumble, cues do nothing.
#pragma once

#include "engine/haptics/Haptics.h"

struct _SDL_GameController;

namespace engine::sdl {

class SdlRumble : public HapticsBackend {
public:
    SdlRumble();
    ~SdlRumble() override;
    SdlRumble(const SdlRumble&) = delete;
    SdlRumble& operator=(const SdlRumble&) = delete;

    void PlayPattern(HapticPattern pattern) override;
    void Vibrate() override;
    void StartContinuous(float intensity, float sharpness, float duration) override;
    void StopContinuous() override;
    // Starts SDL's controller subsystem now rather than at the first cue.
    void WarmUp();

private:
    // The open controller, opening the first one connected when none is (or it was unplugged).
    _SDL_GameController* Controller();
    void Rumble(float low, float high, unsigned milliseconds);

    _SDL_GameController* controller_ = nullptr;
    bool subsystem_ = false;
    bool tried_ = false;
};

} // namespace engine::sdl
