/*
 * Turns a running game's trace lines, presses and upgrade levels into the time each funnel step
 * was first reached. See reads the lines in order and opens a new game record at each prepared
 * game; later run starts, touches and presses belong to the newest record. The caller must
 * therefore pass on a frame's lines before its press.
 */
#include "app/balance/FunnelSteps.h"

#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

namespace balance {

namespace {

// Kill sounds count as hits too, so a first blow that kills reaches both steps at the same time.
bool IsHitClip(std::string_view clip) {
    return clip == "Sfx_Hit" || clip == "Sfx_Kill" || clip == "Sfx_GauntletHit" || clip == "Sfx_GauntletKill";
}

bool IsKillClip(std::string_view clip) {
    return clip == "Sfx_Kill" || clip == "Sfx_GauntletKill";
}

} // namespace

std::string_view FunnelStepName(FunnelStep step) {
    switch (step) {
    case FunnelStep::FirstTouch:
        return "first_touch";
    case FunnelStep::RunStarted:
        return "run_started";
    case FunnelStep::FirstThrow:
        return "first_throw";
    case FunnelStep::FirstHit:
        return "first_hit";
    case FunnelStep::FirstKill:
        return "first_kill";
    case FunnelStep::Level1Won:
        return "level1_won";
    case FunnelStep::FirstUpgrade:
        return "first_upgrade";
    case FunnelStep::Level2Won:
        return "level2_won";
    case FunnelStep::Level3Won:
        return "level3_won";
    case FunnelStep::Level5Won:
        return "level5_won";
    }
    return "?";
}

// A negative time means not reached yet; the first time is kept and repeats are ignored.
void FunnelSteps::Reach(FunnelStep step, double seconds) {
    double& at = at_[static_cast<size_t>(step)];
    if (at < 0.0) at = seconds;
}

void FunnelSteps::See(std::string_view traceLine, double seconds) {
    // Most lines are log lines no step cares about: skip them before parsing.
    const bool log = traceLine.find("\"kind\":\"log\"") != std::string_view::npos;
    // These texts must cover each log line handled below, or a new case there would never be
    // reached. The search expects compact JSON without a space after the colon.
    if (log && traceLine.find("Player entered RunState") == std::string_view::npos &&
        traceLine.find("Projectile entered ThrowedState") == std::string_view::npos &&
        traceLine.find("GameMotor.PrepareNewGame") == std::string_view::npos)
        return;
    if (!log && traceLine.find("\"kind\":\"sfx\"") == std::string_view::npos &&
        traceLine.find("\"kind\":\"analytics\"") == std::string_view::npos)
        return;
    // Parsing without exceptions yields a discarded value for broken text, which fails the object
    // check and is skipped.
    const nlohmann::json j = nlohmann::json::parse(traceLine, nullptr, false);
    if (!j.is_object()) return;
    const std::string kind = j.value("kind", "");
    if (kind == "log") {
        const std::string line = j.value("line", "");
        if (line.find("GameMotor.PrepareNewGame") != std::string::npos) {
            games_.emplace_back();
        } else if (line == "Player entered RunState") {
            Reach(FunnelStep::RunStarted, seconds);
            if (FunnelGame* game = Current(); game && game->runAt < 0.0) game->runAt = seconds;
        } else if (line == "Projectile entered ThrowedState") {
            Reach(FunnelStep::FirstThrow, seconds);
        }
    } else if (kind == "sfx") {
        const std::string clip = j.value("clip", "");
        if (IsHitClip(clip)) Reach(FunnelStep::FirstHit, seconds);
        if (IsKillClip(clip)) Reach(FunnelStep::FirstKill, seconds);
    } else if (kind == "analytics" && j.value("service", "") == "gameanalytics" &&
               j.value("event", "") == "progression") {
        // A missing key becomes null here, which the array check below turns away.
        const nlohmann::json& args = j["args"];
        if (!args.is_array() || args.empty() || !args[0].is_string()) return;
        const std::string status = args[0].get<std::string>();
        if (status == "start") {
            Reach(FunnelStep::FirstTouch, seconds);
            if (FunnelGame* game = Current(); game && game->touchAt < 0.0) {
                game->touchAt = seconds;
                if (args.size() > 1 && args[1].is_string())
                    game->level = std::atoi(args[1].get<std::string>().c_str());
            }
        } else if (status == "complete") {
            // Steps follow the number of completions, not the level named in the event; the fourth
            // win has no step.
            ++levelsWon_;
            if (levelsWon_ == 1) Reach(FunnelStep::Level1Won, seconds);
            if (levelsWon_ == 2) Reach(FunnelStep::Level2Won, seconds);
            if (levelsWon_ == 3) Reach(FunnelStep::Level3Won, seconds);
            if (levelsWon_ == 5) Reach(FunnelStep::Level5Won, seconds);
        }
    }
}

void FunnelSteps::FingerDown(double seconds) {
    // A press before any game is prepared has no record and is dropped; later presses on the same
    // game keep the first time.
    if (FunnelGame* game = Current(); game && game->tapAt < 0.0) game->tapAt = seconds;
}

void FunnelSteps::UpgradeLevels(int sum, double seconds) {
    // The first call sets the baseline, so the starting levels do not count as a purchase: 3 then
    // 4 reaches the step, 3 then 3 does not.
    if (firstUpgradeSum_ < 0) {
        firstUpgradeSum_ = sum;
        return;
    }
    if (sum > firstUpgradeSum_) Reach(FunnelStep::FirstUpgrade, seconds);
}

} // namespace balance
