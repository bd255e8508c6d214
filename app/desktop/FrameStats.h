// The desktop's --stats lines: once a second the frame rate, draw calls and the average times of
// building the draw list and submitting it; once, how long the first frame took to show.
#pragma once

#include "app/desktop/DesktopView.h"

namespace engine {

class FrameStats {
public:
    explicit FrameStats(bool on) : on_(on) {}
    // One presented frame that took measuredSeconds since the last.
    void Add(double measuredSeconds, const DrawTimes& times);
    void FirstFrameShown(double milliseconds) const;
    // The adaptive quality moved to q.
    void Quality(const DrawQuality& q) const;
    void Screenshot(long long frame, const DrawTimes& times, size_t meshInstances) const;

private:
    bool on_ = false;
    double time_ = 0.0, build_ = 0.0, submit_ = 0.0;
    int frames_ = 0;
};

} // namespace engine
