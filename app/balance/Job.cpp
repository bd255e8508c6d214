/*
 * Turns jobs into JSON lines and back, and plays them. RunJob peels a sweep job in steps: a layout
 * is first put in place by RunJobWithLayout, which calls RunJob again without it, then a job of
 * several games is split into one call per seed, and what remains goes to the functions that play.
 * Touch scripts are written at that last step, one file per played job. The asset overlay is set
 * through a static call, so it is in force beyond the job that set it until it is reset.
 */
#include "app/balance/Job.h"

#include "app/balance/Funnel.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include <stdlib.h>

#include "engine/scene/SceneLoading.h"
#include "game/level/LevelSpawner.h"

namespace balance {

namespace fs = std::filesystem;

namespace {

// Upgrade levels each layout is drawn for, levels 1..15 (later levels: the last entry).
constexpr Upgrades kAssumed[] = {
    {1, 1, 1}, {1, 1, 1}, {2, 1, 1}, {2, 1, 1}, {2, 1, 1}, {2, 1, 1}, {3, 1, 1}, {3, 1, 1},
    {3, 1, 1}, {4, 1, 1}, {4, 1, 1}, {5, 1, 1}, {5, 1, 1}, {5, 1, 1}, {6, 1, 1},
};

} // namespace

// Levels outside the table take its nearest end: 0 reads the first entry, 20 the fifteenth, with
// damage 6.
Upgrades AssumedUpgrades(int level) {
    constexpr int n = static_cast<int>(sizeof kAssumed / sizeof kAssumed[0]);
    return kAssumed[std::clamp(level, 1, n) - 1];
}

// Level 7 gives assumed 3/1/1 and ahead 5/3/1 for damage, range and income. On levels 1 and 2
// "none" and "assumed" hold the same upgrades under two names.
std::vector<UpgradeState> SweepStates(int level) {
    const Upgrades assumed = AssumedUpgrades(level);
    Upgrades ahead = assumed;
    ahead.damage += 2;
    ahead.range += 2;
    return {{"none", Upgrades{}}, {"assumed", assumed}, {"ahead", ahead}};
}

std::string JobLine(const Job& job) {
    nlohmann::json j{{"mode", job.mode},
                     {"policy", bot::PolicyName(job.policy)},
                     {"seed", job.seed},
                     {"level", job.level}};
    if (job.mode == "sweep") {
        j["upgrades"] = job.state;
        j["damage"] = job.upgrades.damage;
        j["range"] = job.upgrades.range;
        j["income"] = job.upgrades.income;
        // Left out at their defaults, since ParseJobLine fills in 1 game and no layout. A layout's
        // line breaks are escaped by dump, so the job still takes one line.
        if (job.games != 1) j["games"] = job.games;
        if (!job.layout.empty()) j["layout"] = job.layout;
    }
    return j.dump();
}

std::optional<Job> ParseJobLine(const std::string& line, std::string& error) {
    // With exceptions switched off, broken text gives a discarded value, which is no object and
    // ends in the same error as a bare number or array.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Job job;
    // at() throws on a missing key and value() on one of the wrong type, so the catch below turns
    // both into an error text.
    try {
        job.mode = j.at("mode").get<std::string>();
        const auto policy = bot::ParsePolicy(j.at("policy").get<std::string>());
        if (!policy) {
            error = "unknown policy";
            return std::nullopt;
        }
        job.policy = *policy;
        job.seed = j.at("seed").get<uint64_t>();
        job.level = j.at("level").get<int>();
        if (job.mode == "sweep") {
            job.state = j.value("upgrades", std::string("custom"));
            job.upgrades.damage = j.value("damage", 1);
            job.upgrades.range = j.value("range", 1);
            job.upgrades.income = j.value("income", 1);
            job.games = j.value("games", 1);
            job.layout = j.value("layout", std::string());
        } else if (job.mode != "campaign" && job.mode != "funnel") {
            error = "mode must be sweep, campaign or funnel";
            return std::nullopt;
        }
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    // Jobs other than sweeps still hold the default 1 for upgrades and games here, so for them
    // only the level can fail.
    if (job.level < 1 || job.level > 999 || job.upgrades.damage < 1 || job.upgrades.range < 1 ||
        job.upgrades.income < 1 || job.games < 1 || job.games > 100000) {
        error = "level, upgrade levels and games must be 1 or more";
        return std::nullopt;
    }
    return job;
}

// A sweep of level 3 in state "assumed" with seed 7 ends in "-level3-assumed-seed7"; the other
// modes leave the state out.
std::string JobName(const Job& job) {
    std::string name =
        job.mode + "-" + std::string(bot::PolicyName(job.policy)) + "-level" + std::to_string(job.level);
    if (job.mode == "sweep") name += "-" + job.state;
    return name + "-seed" + std::to_string(job.seed);
}

std::vector<GameRow> RunJobWithLayout(const Job& job, const PlaySettings& settings) {
    std::error_code ec;
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tetherblade-layout-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) return {};
    const fs::path dir = made;
    const fs::path file = dir / Korvel::LevelSpawner::CampaignLevelFile(job.level);
    fs::create_directories(file.parent_path(), ec);
    {
        // The inner block closes the stream, so the whole text is on disk before the game opens
        // the file.
        std::ofstream out(file, std::ios::binary);
        out << job.layout;
    }
    engine::SceneManager::SetAssetOverlay(dir.string());
    // Without its layout the copy takes the normal path in RunJob; left in, the two functions
    // would call each other without end. The games count stays, so all seeds play on this one
    // overlay.
    Job plain = job;
    plain.layout.clear();
    std::vector<GameRow> rows = RunJob(plain, settings);
    // The overlay is taken back before its directory is deleted, so later games don't look there.
    engine::SceneManager::SetAssetOverlay("");
    fs::remove_all(dir, ec);
    return rows;
}

std::vector<GameRow> RunJob(const Job& job, const PlaySettings& settings) {
    if (job.mode == "sweep" && !job.layout.empty()) return RunJobWithLayout(job, settings);
    if (job.mode == "sweep" && job.games > 1) {
        std::vector<GameRow> rows;
        Job one = job;
        // Ends the recursion after one level. Seed 5 with 3 games plays seeds 5, 6 and 7, and
        // their rows come back in that order.
        one.games = 1;
        for (int g = 0; g < job.games; ++g) {
            one.seed = job.seed + static_cast<uint64_t>(g);
            std::vector<GameRow> r = RunJob(one, settings);
            rows.insert(rows.end(), r.begin(), r.end());
        }
        return rows;
    }
    std::vector<std::string> touches;
    // The caller's settings are const, and the script pointer refers to a local vector, so it is
    // set only in this copy.
    PlaySettings s = settings;
    if (!settings.touchesDir.empty()) s.touchScript = &touches;
    if (job.mode == "funnel") return PlayFunnel(job.level, job.policy, job.seed, settings);
    std::vector<GameRow> rows = job.mode == "campaign"
                                    ? PlayCampaign(job.level, job.policy, job.seed, s)
                                    : std::vector<GameRow>{PlaySweepGame(job.level, job.policy, job.seed,
                                                                         job.state, job.upgrades, s)};
    if (!settings.touchesDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(settings.touchesDir, ec);
        std::ofstream out(std::filesystem::path(settings.touchesDir) / (JobName(job) + ".txt"));
        out << "# " << JobLine(job) << "\n# replay: tetherblade --headless --scene game --seed " << job.seed
            << " --script FILE (a fresh data directory; sweep games past level 1 need its install state)\n";
        for (const std::string& line : touches)
            out << line << '\n';
        double seconds = 0.0;
        for (const GameRow& r : rows)
            seconds += r.seconds;
        // The quit frame comes from the game time of all rows: 640 s at 1/64 s per frame gives
        // 40960 + 2. The cast drops a part of a frame, and the added 2 puts the quit behind it.
        out << static_cast<long long>(seconds / settings.frameTime) + 2 << " quit\n";
    }
    return rows;
}

} // namespace balance
