// The first-time funnel: fresh installs played from the app's launch by a policy (usually a
// first-timer's) through a last level, and what share of the players reaches each step of
// FunnelSteps.h, how soon after the launch (median seconds), how many win each level at the first
// try and how soon each run starts after the player's first press on its game. Written as
// funnel.csv (one row a policy and step), funnel_levels.csv (one row a policy and level),
// games.csv (one row a game) and funnel.json (all of it, with the first-time targets checked).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/balance/Play.h"
#include "app/balance/bot/Policy.h"

namespace balance {

// One fresh install from the launch to lastLevel won (or a level tried attemptsLimit times, or a
// game without an outcome within the game-time limit); one row a game, in play order, the first
// carrying the funnel's step times. Never empty.
std::vector<GameRow> PlayFunnel(int lastLevel, bot::PolicyKind policy, uint64_t seed,
                                const PlaySettings& settings);

nlohmann::json SummarizeFunnel(const std::vector<GameRow>& rows);

bool WriteFunnel(const std::string& dir, const std::vector<GameRow>& rows, std::string& error);

} // namespace balance
