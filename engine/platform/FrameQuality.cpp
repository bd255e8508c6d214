/*
 * Gathers frame times into full windows and moves the level by each window's median, unless Fix
 * has pinned it.
 */
#include "engine/platform/FrameQuality.h"

#include <algorithm>

namespace engine {

FrameQuality::FrameQuality(int levels, double target) : levels_(std::max(1, levels)), target_(target) {}

void FrameQuality::Fix(int level) {
    level_ = std::clamp(level, 0, levels_ - 1);
    fixed_ = true;
    count_ = 0;
    roomWindows_ = 0;
}

double FrameQuality::WindowMedian() {
    std::array<double, kWindow> sorted = window_;
    std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
    // Upper middle of 30 values: 15 slow frames are enough to make the median slow.
    return sorted[kWindow / 2];
}

bool FrameQuality::AddFrame(double seconds) {
    // The negated test also rejects NaN, which would break the ordering nth_element needs.
    if (fixed_ || !(seconds > 0.0) || seconds > kIgnoreAbove) return false;
    window_[count_++] = seconds;
    if (count_ < window_.size()) return false;
    count_ = 0;
    const double median = WindowMedian();
    if (median > target_ * kLate) {
        roomWindows_ = 0;
        // Must run before level_ moves: late at 1 after stepping up from 2 sets the ceiling to 2.
        if (steppedUp_) ceiling_ = std::min(level_ + 1, levels_ - 1); // tried and late: never again
        steppedUp_ = false;
        if (level_ + 1 >= levels_) return false;
        ++level_;
        return true;
    }
    // Between the two limits the level holds and steppedUp_ stays set, still unproven.
    if (median > target_ * kOnTime) {
        roomWindows_ = 0;
        return false;
    }
    if (++roomWindows_ < kRoomWindows) return false;
    roomWindows_ = 0;
    steppedUp_ = false; // as long on time as a step up takes: the level is proven
    if (level_ <= ceiling_) return false;
    --level_;
    steppedUp_ = true;
    return true;
}

} // namespace engine
