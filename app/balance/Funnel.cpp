/*
 * Plays fresh installs from launch and measures how far the players get. PlayFunnel runs one
 * install frame by frame, feeding the game's trace lines and the finger's presses to FunnelSteps,
 * and adds a row at each outcome. The step times travel on the first row of an install, and
 * SummarizeFunnel relies on that to count players. It turns rows into shares, losses and target
 * checks, and WriteFunnel renders that same summary as tables and JSON, so the files agree with
 * each other.
 */
#include "app/balance/Funnel.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/balance/EngineFinger.h"
#include "app/balance/FunnelSteps.h"
#include "app/balance/GameRun.h"
#include "app/balance/ScreenReader.h"
#include "app/balance/bot/Bot.h"

namespace balance {

namespace {

// As in the campaign: the interface is read twice a second while a run goes on, ten times a
// second before and after it.
constexpr int kInterfaceWhileRunning = 30;
constexpr int kInterfaceOtherwise = 6;
constexpr float kNoTouch = -2.0f; // runStartDelay of a game the player never touched
// Seconds from the first press on a game to its run; a start at exactly this limit is still in
// time.
constexpr double kRunStartTarget = 2.0;
// The largest share of players that may drop out between one step and the next.
constexpr double kStepLossTarget = 0.06;

// The engine's finger, telling the referee when it goes down.
class NotedFinger : public bot::Finger {
public:
    void Down(bot::Point at) override {
        wentDown = true;
        finger_.Down(at);
    }
    void Move(bot::Point to) override { finger_.Move(to); }
    void Up() override { finger_.Up(); }
    // Stays set until PlayFunnel clears it, so a press and release within one player step is still
    // noticed.
    bool wentDown = false;

private:
    EngineFinger finger_;
};

// The start delay begins as kNoTouch and is replaced only once a press is matched to the game, so
// an unmatched row reads as untouched.
GameRow NewRow(bot::PolicyKind policy, uint64_t seed, int level, int attempt) {
    GameRow row;
    row.mode = "funnel";
    row.policy = std::string(bot::PolicyName(policy));
    row.seed = seed;
    row.level = level;
    row.upgradeState = "fresh";
    row.attempt = attempt;
    row.runStartDelay = kNoTouch;
    return row;
}

// Takes a copy because it sorts. An even count averages the middle two, so 1, 2, 4, 9 gives 3; an
// empty list gives -1, which the files use for "no such time".
double Median(std::vector<double> v) {
    if (v.empty()) return -1.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Adds half away from zero and cuts off the rest: 2.3456 at 2 digits becomes 234.56, then 235,
// then 2.35. The -1 and -2 markers pass through unchanged.
double Round(double v, int digits) {
    double f = 1.0;
    for (int i = 0; i < digits; ++i)
        f *= 10.0;
    return static_cast<double>(static_cast<long long>(v * f + (v < 0 ? -0.5 : 0.5))) / f;
}

// The step a player comes from on the way to `step` (the purchase is beside the way: a player who
// buys nothing still plays on), or -1 for the first.
int PreviousOnPath(int step) {
    if (step == static_cast<int>(FunnelStep::FirstTouch)) return -1;
    if (step == static_cast<int>(FunnelStep::Level2Won)) return static_cast<int>(FunnelStep::Level1Won);
    // Holds only while the steps are numbered one by one in the order they are reached.
    return step - 1;
}

} // namespace

std::vector<GameRow> PlayFunnel(int lastLevel, bot::PolicyKind policy, uint64_t seed,
                                const PlaySettings& settings) {
    // The run gets a pointer to this list, so it is declared first and outlives the run.
    std::vector<std::string> trace;
    InstallState install;
    install.fromLaunch = true;
    GameRun run(install, seed, settings.frameTime, &trace);
    std::vector<GameRow> rows;
    if (!run.ok()) {
        // An install that never started still counts as a player, one who reached no step;
        // otherwise the shares would look better than they are.
        rows.push_back(NewRow(policy, seed, 1, 1));
        rows.back().timedOut = true;
        rows.back().funnelSeconds.assign(kFunnelSteps, -1.0f);
        return rows;
    }
    bot::Bot player(policy, seed, !bot::IsFirstTimer(policy));
    ScreenReader reader;
    NotedFinger finger;
    bot::Screen screen;
    FunnelSteps steps;
    int64_t frame = 0;
    int outcomes = 0, attempt = 0;
    double gameStart = 0.0;
    int diamondsBefore = 0;
    while (run.ok()) {
        // Read before the frame is played, so on a winning frame it still names the level that was
        // won.
        const int level = run.levelsWon() + 1;
        if (level > lastLevel) break;
        run.BeginFrame();
        // The interval is counted in frames, so its length in seconds grows with the frame time:
        // 30 frames are half a second at 1/60 and a whole second at 1/30.
        const int every = player.running() ? kInterfaceWhileRunning : kInterfaceOtherwise;
        reader.Read(screen, frame % every == 0);
        player.Step(screen, static_cast<float>(run.frameTime()), finger);
        run.Step();
        ++frame;
        // The trace is emptied after each frame, so a line is seen once and is stamped with the
        // time of its own frame.
        for (const std::string& line : trace)
            steps.See(line, run.time());
        trace.clear();
        // After the frame's lines: a press on the frame a game is prepared is that game's.
        if (finger.wentDown) steps.FingerDown(run.time());
        finger.wentDown = false;
        // Called each frame because a purchase is noticed by comparing the sum of levels with the
        // first one seen.
        steps.UpgradeLevels(run.damageLevel() + run.rangeLevel() + run.incomeLevel(), run.time());

        // A game is over when this total changes, whether by a win or a fail.
        const int now = run.notes().wins + run.notes().fails;
        // An outcome on the very frame the limit passes still counts as that outcome, not as a
        // timeout.
        const bool timedOut = now == outcomes && run.time() - gameStart > settings.gameSecondsLimit;
        if (now == outcomes && !timedOut) continue;
        outcomes = now;
        GameRow row = NewRow(policy, seed, level, ++attempt);
        row.timedOut = timedOut;
        row.won = !timedOut && run.levelsWon() >= level;
        row.progress = run.notes().lastProgress;
        row.gauntlet = row.won ? run.notes().lastGauntlet : 0.0f;
        row.seconds = static_cast<float>(run.time() - gameStart);
        row.playMinutes = static_cast<float>(run.time() / 60.0);
        row.diamondsAfter = run.diamonds();
        // Compares the balance at two outcomes, so purchases in between lower it: going from 100
        // to 80 is recorded as 0, not -20.
        row.diamondsEarned = std::max(0, row.diamondsAfter - diamondsBefore);
        row.damageLevel = run.damageLevel();
        row.rangeLevel = run.rangeLevel();
        row.incomeLevel = run.incomeLevel();
        rows.push_back(row);
        // The next game's seconds count from here, so they include the time spent in the interface
        // before its run.
        gameStart = run.time();
        diamondsBefore = row.diamondsAfter;
        if (row.won) attempt = 0;
        // A timeout ends the session at once, while fails end it after attemptsLimit tries at one
        // level.
        if (timedOut || attempt >= settings.attemptsLimit) break;
    }
    if (rows.empty()) { // the session failed before any outcome
        rows.push_back(NewRow(policy, seed, 1, 1));
        rows.back().timedOut = true;
    }
    // The k-th game prepared is the k-th row.
    const std::vector<FunnelGame>& games = steps.games();
    // Stops at the shorter list, since a game may have been prepared without reaching an outcome.
    for (size_t k = 0; k < rows.size() && k < games.size(); ++k) {
        const FunnelGame& g = games[k];
        if (g.tapAt < 0.0) continue; // no touch at all: kNoTouch
        // A press at 2.0 s and a run at 3.5 s give 1.5. A game that was pressed but has no run
        // after the press gets -1, which is distinct from kNoTouch.
        rows[k].runStartDelay = g.runAt >= g.tapAt ? static_cast<float>(g.runAt - g.tapAt) : -1.0f;
    }
    // Goes on the first row alone; putting it on more rows would count the install as several
    // players.
    for (double at : steps.all())
        rows.front().funnelSeconds.push_back(static_cast<float>(at));
    return rows;
}

nlohmann::json SummarizeFunnel(const std::vector<GameRow>& rows) {
    std::vector<std::string> order; // policies in the order they first come
    // Holds pointers into rows, so rows must stay unchanged while the summary is built.
    std::map<std::string, std::vector<const GameRow*>> byPolicy;
    for (const GameRow& r : rows) {
        if (r.mode != "funnel") continue;
        if (!byPolicy.count(r.policy)) order.push_back(r.policy);
        byPolicy[r.policy].push_back(&r);
    }
    nlohmann::json policies = nlohmann::json::array();
    nlohmann::json targets;
    // These start at the best possible values, so a target passes when no first-timer supplied
    // data for it.
    double level1Min = 1.0, level23Min = 1.0, worstLoss = 0.0, worstStart = 0.0;
    bool allStartsInTime = true;
    std::string worstLossAt;
    for (const std::string& name : order) {
        const std::vector<const GameRow*>& games = byPolicy[name];
        const auto kind = bot::ParsePolicy(name);
        const bool firstTimer = kind && bot::IsFirstTimer(*kind);
        std::vector<const GameRow*> installs;
        // Picks one row for each install, the one that carries the step times.
        for (const GameRow* g : games)
            if (!g->funnelSeconds.empty()) installs.push_back(g);
        const double players = static_cast<double>(installs.size());
        nlohmann::json p{{"policy", name}, {"players", installs.size()}};
        nlohmann::json stepList = nlohmann::json::array();
        std::vector<double> share(kFunnelSteps, 0.0);
        for (int s = 0; s < kFunnelSteps; ++s) {
            std::vector<double> times;
            for (const GameRow* g : installs)
                if (static_cast<size_t>(s) < g->funnelSeconds.size() && g->funnelSeconds[s] >= 0.0f)
                    times.push_back(g->funnelSeconds[s]);
            share[s] = players > 0 ? static_cast<double>(times.size()) / players : 0.0;
            const int prev = PreviousOnPath(s);
            const double before = prev < 0 ? 1.0 : share[prev];
            // The loss is relative to the step before: a share falling from 0.8 to 0.6 loses 0.25.
            // It is 0 when nobody reached the earlier step or when more players reached this one.
            const double loss = before > 0.0 ? std::max(0.0, (before - share[s]) / before) : 0.0;
            const auto step = static_cast<FunnelStep>(s);
            stepList.push_back({{"step", FunnelStepName(step)},
                                {"reached", times.size()},
                                {"share", Round(share[s], 4)},
                                {"loss", Round(loss, 4)},
                                {"median_seconds", Round(Median(times), 2)}});
            const bool throughLevel3 =
                s <= static_cast<int>(FunnelStep::Level3Won) && step != FunnelStep::FirstUpgrade;
            // Ties keep the earlier policy and step, as the comparison is strict.
            if (firstTimer && name != "holder" && throughLevel3 && loss > worstLoss) {
                worstLoss = loss;
                worstLossAt = name + " " + std::string(FunnelStepName(step));
            }
        }
        p["steps"] = stepList;

        int lastLevel = 0;
        for (const GameRow* g : games)
            lastLevel = std::max(lastLevel, g->level);
        nlohmann::json levels = nlohmann::json::array();
        for (int level = 1; level <= lastLevel; ++level) {
            int tried = 0, wonFirst = 0, games_ = 0, touched = 0, inTime = 0;
            std::vector<double> delays;
            double worst = 0.0;
            for (const GameRow* g : games) {
                if (g->level != level) continue;
                ++games_;
                // The win rate looks at first attempts alone; retries add to the game count and
                // the start times.
                if (g->attempt == 1) {
                    ++tried;
                    wonFirst += g->won ? 1 : 0;
                }
                if (g->runStartDelay <= kNoTouch) continue;
                ++touched;
                // A huge value stands for a run that never began: it is late by any limit and
                // drives the worst case, which is then written as -1. It is kept out of the
                // median.
                const double d = g->runStartDelay < 0.0f ? 1e9 : g->runStartDelay;
                if (d <= kRunStartTarget) ++inTime;
                if (g->runStartDelay >= 0.0f) delays.push_back(d);
                worst = std::max(worst, d);
            }
            const double rate = tried ? static_cast<double>(wonFirst) / tried : 0.0;
            levels.push_back(
                {{"level", level},
                 {"games", games_},
                 {"first_tries", tried},
                 {"first_try_win_rate", Round(rate, 4)},
                 {"run_start_median_seconds", Round(Median(delays), 3)},
                 {"run_start_max_seconds", worst >= 1e9 ? -1.0 : Round(worst, 3)},
                 {"run_start_within_2s", touched ? Round(static_cast<double>(inTime) / touched, 4) : 1.0}});
            // Other policies get their tables too, but the targets below judge first-timers on
            // levels they tried.
            if (!firstTimer || !tried) continue;
            if (level == 1) level1Min = std::min(level1Min, rate);
            if ((level == 2 || level == 3) && name != "holder") level23Min = std::min(level23Min, rate);
            if (level <= 5 && inTime < touched) allStartsInTime = false;
            if (level <= 5) worstStart = std::max(worstStart, worst);
        }
        p["levels"] = levels;
        policies.push_back(p);
        if (name == "tapper")
            targets["tapper_first_kill_median_seconds"] =
                stepList[static_cast<size_t>(FunnelStep::FirstKill)]["median_seconds"];
    }
    targets["level1_first_try_min"] = Round(level1Min, 4);
    // Tests the unrounded rate, so 0.89996 is shown as 0.9 and still fails. With 50 players, 45
    // first-try wins pass and 44 do not.
    targets["level1_first_try_ok"] = level1Min >= 0.9;
    targets["levels2_3_first_try_min_but_holder"] = Round(level23Min, 4);
    targets["levels2_3_first_try_ok"] = level23Min >= 0.8;
    targets["run_start_worst_seconds"] = worstStart >= 1e9 ? -1.0 : Round(worstStart, 3);
    targets["runs_start_within_2s"] = allStartsInTime;
    targets["step_loss_worst_through_level3_but_holder"] = Round(worstLoss, 4);
    targets["step_loss_worst_at"] = worstLossAt;
    targets["step_loss_ok"] = worstLoss <= kStepLossTarget;
    // Present only when a tapper played. A median of -1, meaning no kill at all, fails the check
    // instead of passing as fast.
    if (targets.contains("tapper_first_kill_median_seconds")) {
        const double kill = targets["tapper_first_kill_median_seconds"].get<double>();
        targets["tapper_first_kill_ok"] = kill >= 0.0 && kill <= 6.0;
    }
    return {{"games", rows.size()}, {"policies", policies}, {"targets", targets}};
}

bool WriteFunnel(const std::string& dir, const std::vector<GameRow>& rows, std::string& error) {
    // An error here is not reported directly; if the folder is unusable, opening the first file
    // below fails and names it.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path d(dir);
    const nlohmann::json summary = SummarizeFunnel(rows);
    // All text is built in memory before a file is opened.
    std::ostringstream steps, levels, games;
    steps << "policy,step,players,reached,share,loss,median_seconds\n";
    levels << "policy,level,games,first_tries,first_try_win_rate,run_start_median_seconds,"
              "run_start_max_seconds,run_start_within_2s\n";
    for (const nlohmann::json& p : summary["policies"]) {
        const std::string name = p["policy"];
        for (const nlohmann::json& s : p["steps"])
            steps << name << ',' << s["step"].get<std::string>() << ',' << p["players"] << ',' << s["reached"]
                  << ',' << s["share"] << ',' << s["loss"] << ',' << s["median_seconds"] << '\n';
        for (const nlohmann::json& l : p["levels"])
            levels << name << ',' << l["level"] << ',' << l["games"] << ',' << l["first_tries"] << ','
                   << l["first_try_win_rate"] << ',' << l["run_start_median_seconds"] << ','
                   << l["run_start_max_seconds"] << ',' << l["run_start_within_2s"] << '\n';
    }
    games << "policy,seed,level,attempt,won,timed_out,seconds,play_minutes,progress,run_start_delay\n";
    for (const GameRow& r : rows) {
        if (r.mode != "funnel") continue;
        games << r.policy << ',' << r.seed << ',' << r.level << ',' << r.attempt << ',' << (r.won ? 1 : 0)
              << ',' << (r.timedOut ? 1 : 0) << ',' << Round(r.seconds, 3) << ',' << Round(r.playMinutes, 3)
              << ',' << Round(r.progress, 3) << ',' << Round(r.runStartDelay, 3) << '\n';
    }
    const std::pair<const char*, std::string> files[] = {{"funnel.csv", steps.str()},
                                                         {"funnel_levels.csv", levels.str()},
                                                         {"games.csv", games.str()},
                                                         {"funnel.json", summary.dump(2) + "\n"}};
    // Writing stops at the first failure, so files written before it remain.
    for (const auto& [name, text] : files) {
        std::ofstream out(d / name, std::ios::binary);
        out << text;
        // Flushes first, so the check also sees errors that appear only when the buffer is
        // written.
        out.close();
        if (!out) {
            error = "cannot write " + (d / name).string();
            return false;
        }
    }
    return true;
}

} // namespace balance
