/*
 * Measures the time between calls of Next and holds a frame back in Pace, which counts from the
 * start that Next marked, so Next must come first in each frame.
 */
#include "app/desktop/FrameClock.h"

#include <SDL.h>

#include "engine/core/Time.h"

namespace engine {

double FrameClock::Next() {
    frameStart_ = Clock::now();
    // Whole microseconds: finer than any display's frame, and short in a recording.
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(frameStart_ - last_).count();
    measured_ = static_cast<double>(micros) / 1e6;
    last_ = frameStart_;
    return fixed_ ? *fixed_ : measured_;
}

void FrameClock::Pace() const {
    const int target = Time::targetFrameRate();
    if (target <= 0 || fixed_) return;
    const auto budget = std::chrono::duration<double>(1.0 / target);
    const auto spent = Clock::now() - frameStart_;
    if (spent < budget) {
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(budget - spent);
        // With a target of 60 and 5 ms spent, 11.67 ms remain, cut to 11, and the sleep is 10:
        // SDL_Delay may oversleep, so it stops short.
        if (wait.count() > 1) SDL_Delay(static_cast<Uint32>(wait.count() - 1));
    }
}

double FrameClock::MillisecondsSinceStart() const {
    return std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
}

} // namespace engine
