// One independent piece of a balancing batch: a sweep game (level, policy, seed, upgrade state) or
// a whole campaign or first-time funnel (policy, seed, last level). A job is one JSON line, so a
// batch written with --jobs-out can be cut into parts and run anywhere with --run-jobs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/balance/Play.h"
#include "app/balance/bot/Policy.h"

namespace balance {

struct Job {
    std::string mode = "sweep"; // "sweep", "campaign" or "funnel"
    bot::PolicyKind policy = bot::PolicyKind::Novice;
    uint64_t seed = 1;
    int level = 1;     // sweep: the level played; campaign, funnel: the last level
    std::string state; // sweep: the upgrade state's name
    Upgrades upgrades; // sweep: its levels
    int games = 1;     // sweep: games with the seeds seed, seed + 1, ... (one row each)
    // Sweep: the text of a level file played in place of the shipped one for this level (a tune's
    // candidate), so that a job carries all it needs to any machine with the same build.
    std::string layout;
};

std::string JobLine(const Job& job);
// nullopt and error set when the line is not a job.
std::optional<Job> ParseJobLine(const std::string& line, std::string& error);

// A file name for the job: mode, policy, level, state and seed.
std::string JobName(const Job& job);

std::vector<GameRow> RunJob(const Job& job, const PlaySettings& settings);
// The sweep games of a job that carries a layout: its file is put where the game looks first.
std::vector<GameRow> RunJobWithLayout(const Job& job, const PlaySettings& settings);

// The upgrade states of a sweep at a level: "none" (every upgrade at level 1), "assumed" (what the
// level's layout is drawn for) and "ahead" (two damage and range levels more).
struct UpgradeState {
    std::string name;
    Upgrades upgrades;
};
std::vector<UpgradeState> SweepStates(int level);
// What the layout of a level is drawn for: the upgrades a player is expected to own by then.
Upgrades AssumedUpgrades(int level);

} // namespace balance
