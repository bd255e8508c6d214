// engine::FrameQuality: adaptive drawing quality from the frame times a platform measures. It
// holds a level on a ladder (0: full quality, levels() - 1: the cheapest) that the platform maps
// onto what it can change (the web canvas's device pixels per CSS pixel, a window's multisampling).
// It only ever changes how frames are drawn, never the game's simulation.
//
// Frames are judged in windows of kWindow frames by their median time, so a single hitch (a scene
// loading, a pause) moves nothing:
// - a window whose median is late (over kLate times the target) steps one level down at once;
// - kRoomWindows windows in a row on time (median at most kOnTime times the target) step one level
//   back up;
// - a level that was stepped up to and turned out late before it was on time as long as a step up
//   takes is never tried again, so the level settles instead of swinging between two.
// Frame times past kIgnoreAbove (a stall, a hidden page) are left out. A fixed level (a player's
// setting) never moves.
#pragma once

#include <array>
#include <cstddef>

namespace engine {

class FrameQuality {
public:
    static constexpr int kWindow = 30;
    static constexpr int kRoomWindows = 10;
    static constexpr double kLate = 1.25;
    static constexpr double kOnTime = 1.1;
    static constexpr double kIgnoreAbove = 0.25; // seconds

    // levels >= 1; target: the frame time to hold (seconds, 1/60 for 60 fps).
    explicit FrameQuality(int levels, double target = 1.0 / 60.0);

    // Holds the level where it is (a setting); Unfix lets it adapt again.
    void Fix(int level);
    void Unfix() { fixed_ = false; }
    bool fixed() const { return fixed_; }

    // One measured frame time in seconds; true when the level changed with it.
    bool AddFrame(double seconds);

    int level() const { return level_; }
    int levels() const { return levels_; }
    // The best level still allowed (levels once late after a step up are shut out).
    int ceiling() const { return ceiling_; }

private:
    double WindowMedian();

    int levels_;
    double target_;
    int level_ = 0;
    int ceiling_ = 0;
    bool fixed_ = false;
    bool steppedUp_ = false; // the current level came from a step up, not yet proven
    int roomWindows_ = 0;
    std::array<double, kWindow> window_{};
    std::size_t count_ = 0;
};

} // namespace engine
