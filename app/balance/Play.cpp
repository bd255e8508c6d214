/*
 * Plays games by letting a bot read the screen and touch it, and turns each game into a GameRow. A
 * Driver ties together the GameRun, the bot, the screen reader and the finger, and advances them
 * frame by frame until the referee's notes show a new outcome. A sweep uses the driver once; a
 * campaign calls it repeatedly on the same run, so store, bot and frame count carry over from game
 * to game.
 */
#include "app/balance/Play.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/balance/EngineFinger.h"
#include "app/balance/GameRun.h"
#include "app/balance/ScreenReader.h"
#include "app/balance/bot/Bot.h"
#include "engine/input/Input.h"
#include "game/upgrades/UpgradeFormulas.h"

namespace balance {

namespace {

// How often the bot reads the interface, in frames: twice a second while it runs (it only waits
// for the finish screen then), ten times a second before and after a run. Reading it walks every
// canvas of the scene, so it is kept off the frames that do not need it.
constexpr int kInterfaceWhileRunning = 30;
// Both intervals count frames, so the rates above hold at 60 frames a second; a longer frame time
// makes the reads rarer in game time.
constexpr int kInterfaceOtherwise = 6;

// The engine's finger, optionally writing each touch down as a script line.
class ScriptedFinger : public bot::Finger {
public:
    ScriptedFinger(std::vector<std::string>* script, const int64_t& frame) : script_(script), frame_(frame) {}
    void Down(bot::Point at) override {
        Note("down", &at);
        finger_.Down(at);
    }
    void Move(bot::Point to) override {
        Note("move", &to);
        finger_.Move(to);
    }
    void Up() override {
        Note("up", nullptr);
        finger_.Up();
    }

private:
    // Script frames count from 1 while frame_ counts from 0, hence the + 1. Positions are stored
    // as fractions of the screen, so x = 540 on a 1080 wide screen becomes 0.5, and a replay does
    // not depend on the size. Nine significant digits are enough to restore a float exactly. Does
    // nothing without a script.
    void Note(const char* what, const bot::Point* at) {
        if (!script_) return;
        std::string line = std::to_string(frame_ + 1) + " " + what;
        if (at) {
            const engine::Vec2 size = engine::Input::screenSize();
            char xy[64];
            std::snprintf(xy, sizeof xy, " %.9g %.9g", at->x / size.x, at->y / size.y);
            line += xy;
        }
        script_->push_back(line);
    }

    EngineFinger finger_;
    std::vector<std::string>* script_;
    // A reference to the Driver's counter, so each note sees the current frame without being told.
    const int64_t& frame_;
};

// Runs frames until the referee notes one more outcome or the time limit passes.
struct Driver {
    Driver(GameRun& r, bot::Bot& p, std::vector<std::string>* script)
        : run(r), player(p), finger(script, frame) {}
    GameRun& run;
    bot::Bot& player;
    ScreenReader reader;
    // finger keeps a reference to this member, so a Driver must not be copied or moved: the copy's
    // finger would still read the old counter.
    int64_t frame = 0; // frames played, the first one 0
    ScriptedFinger finger;
    bot::Screen screen;

    // The limit is in game time, not wall time. False means that it passed or that the session
    // failed, and callers record both as timedOut.
    bool UntilOutcome(double limit) {
        const int before = run.notes().wins + run.notes().fails;
        const double start = run.time();
        while (run.ok() && run.time() - start < limit) {
            // The bot's touches have to fall between BeginFrame and Step to count for this frame.
            // Frame 0 always reads the interface, as 0 is a multiple of either interval.
            run.BeginFrame();
            const int every = player.running() ? kInterfaceWhileRunning : kInterfaceOtherwise;
            reader.Read(screen, frame % every == 0);
            player.Step(screen, static_cast<float>(run.frameTime()), finger);
            run.Step();
            ++frame;
            // The outcome is noted from inside run.Step, so comparing totals right after it ends
            // the game on the very frame it was logged.
            if (run.notes().wins + run.notes().fails > before) return true;
        }
        return false;
    }
};

// Damage and range share one price formula; income has its own.
int CheapestPrice(const GameRun& run) {
    namespace f = Korvel::UpgradeFormulas;
    return std::min({f::PowerPrice(run.damageLevel()), f::PowerPrice(run.rangeLevel()),
                     f::IncomePrice(run.incomeLevel())});
}

} // namespace

GameRow PlaySweepGame(int level, bot::PolicyKind policy, uint64_t seed, const std::string& stateName,
                      const Upgrades& upgrades, const PlaySettings& settings) {
    GameRow row;
    row.mode = "sweep";
    row.policy = std::string(bot::PolicyName(policy));
    row.seed = seed;
    row.level = level;
    row.upgradeState = stateName;
    InstallState install;
    // The game plays the level after the last one won, so one less is stored to land on the
    // requested level.
    install.levelsWon = level - 1;
    install.damageLevel = row.damageLevel = upgrades.damage;
    install.rangeLevel = row.rangeLevel = upgrades.range;
    install.incomeLevel = row.incomeLevel = upgrades.income;
    GameRun run(install, seed, settings.frameTime);
    // A session that fails to start still yields a row, marked as timed out, so the batch keeps
    // one row for the job.
    if (!run.ok()) {
        row.timedOut = true;
        return row;
    }
    bot::Bot player(policy, seed, false);
    Driver driver(run, player, settings.touchScript);
    const bool ended = driver.UntilOutcome(settings.gameSecondsLimit);
    row.timedOut = !ended;
    row.won = run.notes().wins > 0;
    row.gauntlet = run.notes().lastGauntlet;
    row.progress = run.notes().lastProgress;
    row.diamondsAfter = run.diamonds();
    // The install starts with 0 diamonds, so the final total is also what the game earned.
    row.diamondsEarned = row.diamondsAfter;
    row.seconds = static_cast<float>(run.time());
    row.playMinutes = row.seconds / 60.0f;
    return row;
}

// A session that fails to start gives no rows. Otherwise the level to play is taken from the store
// before each game, so a loss repeats the level and a win moves on.
std::vector<GameRow> PlayCampaign(int lastLevel, bot::PolicyKind policy, uint64_t seed,
                                  const PlaySettings& settings) {
    std::vector<GameRow> rows;
    GameRun run(InstallState{}, seed, settings.frameTime);
    if (!run.ok()) return rows;
    bot::Bot player(policy, seed, true);
    Driver driver(run, player, settings.touchScript);
    int attempt = 0;
    while (run.levelsWon() < lastLevel) {
        const int level = run.levelsWon() + 1;
        const double start = run.time();
        const int diamondsBefore = run.diamonds();
        GameRow row;
        row.mode = "campaign";
        row.policy = std::string(bot::PolicyName(policy));
        row.seed = seed;
        row.level = level;
        row.upgradeState = "campaign";
        row.attempt = ++attempt;
        const bool ended = driver.UntilOutcome(settings.gameSecondsLimit);
        row.timedOut = !ended;
        // A win is read from the store's count of finished levels, the same value that the loop
        // uses to move on.
        row.won = run.levelsWon() >= level;
        row.gauntlet = row.won ? run.notes().lastGauntlet : 0.0f;
        row.progress = run.notes().lastProgress;
        row.damageLevel = run.damageLevel();
        row.rangeLevel = run.rangeLevel();
        row.incomeLevel = run.incomeLevel();
        row.diamondsAfter = run.diamonds();
        row.diamondsEarned = std::max(0, row.diamondsAfter - diamondsBefore);
        row.seconds = static_cast<float>(run.time() - start);
        // Counted from the start of the campaign, so it never falls from row to row; the summary
        // uses that to tell campaigns apart.
        row.playMinutes = static_cast<float>(run.time() / 60.0);
        row.nextPrice = CheapestPrice(run);
        rows.push_back(row);
        // Reset before the limit is tested, so a win on the last permitted try lets the campaign
        // go on. A game without an outcome ends it at once, whatever the number of tries.
        if (row.won) attempt = 0;
        if (!ended || attempt >= settings.attemptsLimit) break;
    }
    return rows;
}

} // namespace balance
