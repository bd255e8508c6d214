// Plays games with the bot: one game of a sweep (a level from a given upgrade state) or a whole
// campaign (a fresh install played level by level, buying between runs). Every game becomes one
// row of results.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/balance/bot/Policy.h"

namespace balance {

// The upgrade levels a sweep game starts from.
struct Upgrades {
    int damage = 1, range = 1, income = 1;
};

struct GameRow {
    std::string mode; // "sweep", "campaign" or "funnel"
    std::string policy;
    uint64_t seed = 0;
    int level = 0;
    std::string upgradeState; // sweep: the state's name; campaign: "campaign"
    int attempt = 1;          // campaign: the try at this level (1 = first)
    bool won = false;
    float gauntlet = 0.0f; // distance reached into the gauntlet (0 on a loss)
    float progress = 0.0f; // fraction of the way to the finish when the game ended
    int diamondsEarned = 0;
    float seconds = 0.0f;     // game time from the level's screen to its outcome
    float playMinutes = 0.0f; // campaign: minutes of play so far, this game included
    int diamondsAfter = 0;    // the store's total after the game
    int damageLevel = 1, rangeLevel = 1, incomeLevel = 1; // during the game
    int nextPrice = 0;     // campaign: the cheapest upgrade price after the game
    bool timedOut = false; // no outcome within the game-time limit
    // funnel (Funnel.h): seconds from the player's first press on the game to its run starting (-1:
    // never; -2: never pressed), and on the install's first row the seconds from the launch to
    // each funnel step (-1: not reached).
    float runStartDelay = -1.0f;
    std::vector<float> funnelSeconds;
};

struct PlaySettings {
    double frameTime = 1.0 / 60.0;
    double gameSecondsLimit = 240.0;
    int attemptsLimit = 20; // campaign: give up a level after this many tries
    // When set, every touch the bot makes is added as a line of the headless runner's script
    // ("FRAME down X Y" with X, Y in 0..1), so a game can be replayed without the bot.
    std::vector<std::string>* touchScript = nullptr;
    // When not empty, every job writes its touches there as such a script (Job.h names the file).
    std::string touchesDir;
};

GameRow PlaySweepGame(int level, bot::PolicyKind policy, uint64_t seed, const std::string& stateName,
                      const Upgrades& upgrades, const PlaySettings& settings);

// Plays levels 1..lastLevel from a fresh install; rows in play order. Stops early when a level
// was tried attemptsLimit times without a win.
std::vector<GameRow> PlayCampaign(int lastLevel, bot::PolicyKind policy, uint64_t seed,
                                  const PlaySettings& settings);

} // namespace balance
