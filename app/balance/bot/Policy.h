// The kinds of player the bot plays, as numbers: how long a hold lasts, how late it reacts, how it
// picks gates and upgrades. Every policy carries its own noise (Noise.h), seeded per game.
//
// Players who know the game:
//   novice  holds about one second (+-0.3 s), throws again as soon as the blades are back, reacts
//           250 ms late, steers towards a random gate of a pair, buys the cheapest upgrade it can;
//   casual  holds until the aim line reaches the nearest enemy in its lane, misjudging that length
//           by up to 20 %, prefers damage gates, buys damage first;
//   expert  holds until the aim line reaches the nearest enemy in its lane (within 5 %), picks the
//           better gate of each pair, buys by value per diamond.
// Every reaction is the policy's delay +-30 %. Casual and expert players steer back to the middle
// of the lane once a gate pair is behind them; a novice stays where its gate took it.
//
// First-timers (FirstTimer.h) have never seen the game: each repeats one touch pattern, blind to
// what happens on the road, with the thumb anywhere in the lower middle of the screen (the upgrade
// panel included), and buys nothing on purpose:
//   tapper  short taps from the start, 0.3-0.6 s apart;
//   spammer a tap every 3-5 frames;
//   holder  holds 3-6 s, as if aiming carefully;
//   late    first touch 3-5 s after the play screen shows, then 0.8 s holds;
//   rhythm  one 0.5-1.5 s hold every 2 s, never steering;
//   wild    drags across the lanes while holding, letting go every 1-2 s.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bot {

enum class PolicyKind { Novice, Casual, Expert, Tapper, Spammer, Holder, Late, Rhythm, Wild };

struct Policy {
    PolicyKind kind = PolicyKind::Novice;
    float reaction = 0.25f;     // seconds between seeing something and acting on it
    float reactionNoise = 0.3f; // +- fraction on each reaction
    float holdSeconds = 1.0f;   // novice: the planned hold
    float holdNoise = 0.3f;     // novice: +- on the hold
    float reachError = 0.0f;    // casual, expert: +- fraction on the judged aim length
    float tapInterval = 0.35f;  // seconds between taps on the interface
};

Policy PolicyFor(PolicyKind kind);
std::string_view PolicyName(PolicyKind kind);
std::optional<PolicyKind> ParsePolicy(std::string_view name);
bool IsFirstTimer(PolicyKind kind);
// Every policy, the players who know the game first.
const std::vector<PolicyKind>& AllPolicies();
const std::vector<PolicyKind>& FirstTimerPolicies();

} // namespace bot
