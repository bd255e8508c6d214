// One run of the game scene for the balancing tool through a Session, from a given install state (levels won,
// upgrade levels, diamonds in the store), with a fixed seed and frame time. Between BeginFrame and
// Step the caller feeds the input; after Step it reads the screen.
//
// Besides running the game it keeps the referee's notes, which only the tool's reports use (the bot
// never sees them): the outcomes as the game logs them, the runner's distance into the gauntlet at
// a win, how far along the level it got, and the store's diamond total and upgrade levels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace balance {

struct InstallState {
    int levelsWon = 0; // the next game plays level levelsWon + 1
    int damageLevel = 1, rangeLevel = 1, incomeLevel = 1;
    int diamonds = 0;
    // A fresh install from the app's launch: the boot scene first, nothing in the store (the
    // fields above are left at what a fresh store reads).
    bool fromLaunch = false;
};

// What happened in the game scene so far, as the referee saw it.
struct RefereeNotes {
    int wins = 0, fails = 0;   // outcomes so far
    float lastGauntlet = 0.0f; // distance reached into the gauntlet at the last win
    float lastProgress = 0.0f; // fraction of the way to the finish at the last outcome
};

class GameRun {
public:
    // With trace set, every line of the run's trace (log lines, analytics events, sounds; see
    // engine/core/Trace.h) is appended there as it is written; the caller may empty it any time.
    GameRun(const InstallState& install, uint64_t seed, double frameTime,
            std::vector<std::string>* trace = nullptr);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    void BeginFrame();
    void Step();
    double time() const { return time_; }
    double frameTime() const { return frameTime_; }

    const RefereeNotes& notes() const { return notes_; }
    // The store as it is now.
    int diamonds() const;
    int damageLevel() const;
    int rangeLevel() const;
    int incomeLevel() const;
    int levelsWon() const;

private:
    struct Impl;
    void Observe(std::string_view line);
    void TakeMeasure(bool won);

    std::unique_ptr<Impl> impl_;
    bool ok_ = false;
    std::string error_;
    double frameTime_;
    double time_ = 0.0;
    RefereeNotes notes_;
};

} // namespace balance
