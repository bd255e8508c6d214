// Where the desktop's frame time comes from: the steady clock between frames, or a fixed frame
// time (--dt, and always for screenshots so that they are reproducible). Also paces frames to the
// game's target frame rate when it is below the display's, and says when the first frame showed.
#pragma once

#include <chrono>
#include <optional>

namespace engine {

class FrameClock {
public:
    using Clock = std::chrono::steady_clock;

    explicit FrameClock(std::optional<double> fixed) : fixed_(fixed) {}

    // Seconds since the last call (the fixed time when there is one). Marks the frame's start.
    double Next();
    // The measured time of the frame begun by Next, whatever the fixed time.
    double measured() const { return measured_; }
    // Waits out the rest of the frame when the game asks for fewer frames than the display shows
    // (with vsync the swap already waits); nothing with a fixed frame time.
    void Pace() const;
    // Milliseconds from the clock's making to now.
    double MillisecondsSinceStart() const;

private:
    std::optional<double> fixed_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_ = start_;
    Clock::time_point frameStart_ = start_;
    double measured_ = 0.0;
};

} // namespace engine
