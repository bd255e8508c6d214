// The steps of a first-time player's funnel, read off the game's own outputs as the run's trace
// carries them: its debug log lines, its analytics events and the sounds it plays, plus the stored
// upgrade levels for a purchase (the purchase's log line is written whether or not the diamonds
// were there). One detector follows one install from its launch.
//
//   first_touch   the first touch the game took (the game-analytics progression "start")
//   run_started   "Player entered RunState"
//   first_throw   "Projectile entered ThrowedState"
//   first_hit     a hit or kill sound on an enemy (the road's or the gauntlet's)
//   first_kill    a kill sound
//   level1_won .. the N-th progression "complete" of the install (a fresh install wins its levels
//                 in order)
//   first_upgrade the stored upgrade levels rose for the first time
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace balance {

enum class FunnelStep {
    FirstTouch,
    RunStarted,
    FirstThrow,
    FirstHit,
    FirstKill,
    Level1Won,
    FirstUpgrade,
    Level2Won,
    Level3Won,
    Level5Won,
};
inline constexpr int kFunnelSteps = 10;

std::string_view FunnelStepName(FunnelStep step);

// One game of the install (a level's try), from its prepare ("GameMotor.PrepareNewGame") on: when
// the player's finger first went down on it, when the game took its first touch and when its run
// started (-1: never).
struct FunnelGame {
    int level = 0; // from the game's progression "start"; 0 before it
    double tapAt = -1.0;
    double touchAt = -1.0;
    double runAt = -1.0;
};

class FunnelSteps {
public:
    // One line of the trace, seen at `seconds` after the launch.
    void See(std::string_view traceLine, double seconds);
    // The sum of the stored upgrade levels at `seconds`; a rise over the first reading is a purchase.
    void UpgradeLevels(int sum, double seconds);
    // The player's finger went down at `seconds` (the referee sees the bot's touches).
    void FingerDown(double seconds);

    // Seconds from the launch to the step; -1 while not reached.
    double At(FunnelStep step) const { return at_[static_cast<size_t>(step)]; }
    const std::array<double, kFunnelSteps>& all() const { return at_; }
    const std::vector<FunnelGame>& games() const { return games_; }
    int levelsWon() const { return levelsWon_; }

private:
    void Reach(FunnelStep step, double seconds);
    FunnelGame* Current() { return games_.empty() ? nullptr : &games_.back(); }

    std::array<double, kFunnelSteps> at_ = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<FunnelGame> games_;
    int levelsWon_ = 0;
    int firstUpgradeSum_ = -1;
};

} // namespace balance
