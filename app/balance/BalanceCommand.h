// `tetherblade balance`: plays games headless with the bot in parallel worker processes and
// writes one CSV row a game and a JSON summary into an output folder.
//
//   tetherblade balance sweep|campaign [--policy novice|casual|expert] [--levels A-B] [--seeds N]
//                       [--first-seed S] [-j N] [--dt S] [--touches DIR] --out DIR
//   tetherblade balance sweep|campaign ... --jobs-out FILE   write the batch's jobs, one JSON line each
//   tetherblade balance --run-jobs FILE [-j N] --out DIR      play jobs written that way (or any part)
//
// sweep: every level x upgrade state (none, assumed, ahead) x seed x policy, one game each.
// campaign: per seed and policy, a fresh install played from level 1 to B, buying between runs.
// --touches DIR writes each job's touches as a headless script, to watch or replay a bot's game.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

int RunBalance(const std::vector<std::string>& args);
int RunBalance(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

extern const char* const kBalanceUsage;
