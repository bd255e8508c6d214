/*
 * Sums the frame, build and submit times handed to Add until they cover a second, then logs one
 * line from them and starts again from zero. The other methods log a single event when called and
 * leave the sums alone. With on_ false no method logs.
 */
#include "app/desktop/FrameStats.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void FrameStats::Add(double measuredSeconds, const DrawTimes& times) {
    ++frames_;
    time_ += measuredSeconds;
    build_ += times.build;
    submit_ += times.submit;
    if (!on_ || time_ < 1.0) return;
    // The count was raised above, so no division here is by zero. 61 frames in 1.01 s give 60.4,
    // and adding 0.5 before the cut rounds that to 60. The draw calls are those of the latest
    // frame alone.
    Log::Machine(std::to_string(static_cast<int>(frames_ / time_ + 0.5)) + " fps, " +
                 std::to_string(times.calls) + " draw calls, draw list " +
                 std::to_string(build_ * 1000.0 / frames_) + " ms, GL submit " +
                 std::to_string(submit_ * 1000.0 / frames_) + " ms");
    time_ = build_ = submit_ = 0.0;
    frames_ = 0;
}

void FrameStats::FirstFrameShown(double milliseconds) const {
    if (!on_) return;
    Log::Machine("first frame presented " + std::to_string(static_cast<int>(milliseconds)) +
                 " ms after start");
    // Made after the frame's end, where the log is flushed: out now, while it is still news.
    Log::Flush();
}

void FrameStats::Quality(const DrawQuality& q) const {
    if (!on_) return;
    // std::to_string writes six decimals, so 1.5 comes out as "1.500000" and is cut to "1.50".
    const std::string ratio = std::to_string(q.pixelRatio).substr(0, 4);
    Log::Machine("drawing with " +
                 (q.samples ? std::to_string(q.samples) + " samples" : std::string("no multisampling")) +
                 " at " + ratio + " pixels per point");
}

void FrameStats::Screenshot(long long frame, const DrawTimes& times, size_t meshInstances) const {
    if (on_)
        Log::Machine("frame " + std::to_string(frame) + ": " + std::to_string(times.calls) + " draw calls, " +
                     std::to_string(meshInstances) + " mesh instances");
}

} // namespace engine
