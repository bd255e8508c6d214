/*
 * Writes game rows as CSV and JSON and condenses them into a summary with a verdict on the
 * balancing targets. WriteResults sends each row through CsvLine and back through ParseCsvLine,
 * then hands the re-read rows to Summarize. That one groups sweep rows by level, policy and
 * upgrade state wherever they stand, while campaign rows are cut into campaigns by their order, so
 * they must arrive in play order. RowJson and RowFromJson form a second, separate pair that also
 * carries the funnel fields, which the CSV lacks.
 */
#include "app/balance/Results.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "app/balance/Job.h"
#include "game/upgrades/UpgradeFormulas.h"

namespace balance {

namespace {

// The order is a contract: CsvLine writes and ParseCsvLine reads by position, and the number of
// names here is the cell count a line must have. A new column has to be added in all three places.
constexpr const char* kColumns[] = {"mode",           "policy",          "seed",        "level",
                                    "upgrades",       "attempt",         "won",         "gauntlet",
                                    "progress",       "diamonds_earned", "seconds",     "play_minutes",
                                    "diamonds_after", "damage_level",    "range_level", "income_level",
                                    "next_price",     "timed_out"};

// Fixed notation keeps very small or large values from turning into exponent form; 2.5 with 3
// digits becomes "2.500".
std::string Fixed(float v, int digits) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(digits);
    s << v;
    return s.str();
}

// Works on a copy because it sorts. 1, 2, 3 and 10 give 2.5, the middle of the two central values;
// an empty list gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The 0 for an empty list is what a sweep group without a win shows as its gauntlet mean.
double Mean(const std::vector<double>& v) {
    if (v.empty()) return 0.0;
    double s = 0.0;
    for (double x : v)
        s += x;
    return s / static_cast<double>(v.size());
}

// Two wins in three games at 4 digits come out as 0.6667.
double Round(double v, int digits) {
    const double f = std::pow(10.0, digits);
    return std::round(v * f) / f;
}

// Least-squares slope of ys over xs (0 with fewer than two points).
double Slope(const std::vector<double>& xs, const std::vector<double>& ys) {
    // ys must be at least as long as xs, since it is indexed by the size of xs. First-try rates of
    // 0.9, 0.8 and 0.7 on levels 1 to 3 give -0.2 / 2 = -0.1 per level.
    if (xs.size() < 2) return 0.0;
    const double mx = Mean(xs), my = Mean(ys);
    double num = 0.0, den = 0.0;
    for (size_t i = 0; i < xs.size(); ++i) {
        num += (xs[i] - mx) * (ys[i] - my);
        den += (xs[i] - mx) * (xs[i] - mx);
    }
    // The divisor is 0 when all xs are equal, where no slope exists.
    return den > 0.0 ? num / den : 0.0;
}

// Diamonds needed to buy every upgrade level up to `upgrades` from level 1 of each.
int CostOf(const Upgrades& upgrades) {
    namespace f = Korvel::UpgradeFormulas;
    // Each price is asked for with the level being left, so damage 3 adds the prices for 1 and 2,
    // and an upgrade at level 1 costs nothing. Range is priced by the same formula as damage.
    int cost = 0;
    for (int l = 1; l < upgrades.damage; ++l)
        cost += f::PowerPrice(l);
    for (int l = 1; l < upgrades.range; ++l)
        cost += f::PowerPrice(l);
    for (int l = 1; l < upgrades.income; ++l)
        cost += f::IncomePrice(l);
    return cost;
}

nlohmann::json SummarizeSweep(const std::vector<GameRow>& rows) {
    // The map's key order also orders the output: level, then policy, then state name. The groups
    // point into rows, which outlives them.
    std::map<std::tuple<int, std::string, std::string>, std::vector<const GameRow*>> groups;
    for (const GameRow& r : rows)
        if (r.mode == "sweep") groups[{r.level, r.policy, r.upgradeState}].push_back(&r);
    nlohmann::json out = nlohmann::json::array();
    for (const auto& [key, games] : groups) {
        std::vector<double> gauntlet, diamonds, seconds, progress;
        int wins = 0;
        for (const GameRow* r : games) {
            wins += r->won ? 1 : 0;
            // Only wins count towards the gauntlet mean; a loss carries 0 and would pull down the
            // distance reached by winners.
            if (r->won) gauntlet.push_back(r->gauntlet);
            diamonds.push_back(r->diamondsEarned);
            seconds.push_back(r->seconds);
            progress.push_back(r->progress);
        }
        // A double keeps the win rate from being cut to a whole number. It can't be 0, since a
        // group comes into being with its first game.
        const double n = static_cast<double>(games.size());
        out.push_back({{"level", std::get<0>(key)},
                       {"policy", std::get<1>(key)},
                       {"upgrades", std::get<2>(key)},
                       {"games", games.size()},
                       {"wins", wins},
                       {"win_rate", Round(wins / n, 4)},
                       {"gauntlet_mean", Round(Mean(gauntlet), 3)},
                       {"diamonds_mean", Round(Mean(diamonds), 3)},
                       {"seconds_mean", Round(Mean(seconds), 3)},
                       {"progress_mean", Round(Mean(progress), 4)}});
    }
    return out;
}

// Totals for one policy on one level over its campaigns. The first three vectors get one entry per
// campaign that reached the level, the last one only for a win on the first try.
struct CampaignLevel {
    int reached = 0, firstTryWins = 0, passed = 0;
    std::vector<double> attempts, minutesToReach, diamondsByThen, gauntletFirstWin;
};

nlohmann::json SummarizeCampaign(const std::vector<GameRow>& rows, int attemptsLimit,
                                 nlohmann::json& targets) {
    // Rows of one campaign are consecutive and in play order.
    std::map<std::pair<std::string, int>, CampaignLevel> levels;
    for (size_t i = 0; i < rows.size();) {
        const GameRow& first = rows[i];
        if (first.mode != "campaign") {
            ++i;
            continue;
        }
        size_t end = i;
        // Minutes of play grow within a campaign, so a drop marks the start of another one with
        // the same seed and policy: 1.2, 2.5, 0.9 splits before 0.9. The test for end == i takes
        // the first row without looking at its predecessor, so the outer loop moves on each time.
        while (end < rows.size() && rows[end].mode == "campaign" && rows[end].seed == first.seed &&
               rows[end].policy == first.policy &&
               (end == i || rows[end].playMinutes >= rows[end - 1].playMinutes))
            ++end;
        // Running totals of this campaign. They are stored for a level before its own tries are
        // added, so they tell what the player had earned and played on arriving there; for the
        // campaign's first level both are 0.
        double earned = 0.0, minutesBefore = 0.0;
        for (size_t k = i; k < end;) {
            const int level = rows[k].level;
            CampaignLevel& l = levels[{first.policy, level}];
            ++l.reached;
            l.minutesToReach.push_back(minutesBefore);
            l.diamondsByThen.push_back(earned);
            int tries = 0;
            bool passed = false;
            // Takes in the consecutive tries at one level. It consumes at least the row that named
            // the level, which keeps the loop around it moving.
            for (; k < end && rows[k].level == level; ++k) {
                ++tries;
                earned += rows[k].diamondsEarned;
                minutesBefore = rows[k].playMinutes;
                if (rows[k].won) {
                    passed = true;
                    // Only the first try's win feeds the first-try rate and the gauntlet distance;
                    // a win on a later try just marks the level as passed.
                    if (tries == 1) {
                        ++l.firstTryWins;
                        l.gauntletFirstWin.push_back(rows[k].gauntlet);
                    }
                }
            }
            l.passed += passed ? 1 : 0;
            // A level never passed counts as one try more than the limit, so 21 with a limit of
            // 20. Leaving it out would make a hard level look easier: 1, 3 and 21 have the median
            // 3, but 1 and 3 alone have 2.
            l.attempts.push_back(passed ? tries : attemptsLimit + 1);
        }
        i = end;
    }
    nlohmann::json out = nlohmann::json::array();
    std::map<std::string, std::vector<double>> levelsOf, firstTryOf, gauntletOf;
    bool attemptsOk = true, affordable = true;
    nlohmann::json misses = nlohmann::json::array();
    for (const auto& [key, l] : levels) {
        const auto& [policy, level] = key;
        const double firstTry = l.reached ? static_cast<double>(l.firstTryWins) / l.reached : 0.0;
        const double medianAttempts = Median(l.attempts);
        const double diamondsByThen = Median(l.diamondsByThen);
        // What the level's assumed upgrades cost from nothing, to be held against the diamonds
        // earned before its first try.
        const int assumedCost = CostOf(AssumedUpgrades(level));
        out.push_back({{"level", level},
                       {"policy", policy},
                       {"campaigns", l.reached},
                       {"first_try_wins", l.firstTryWins},
                       {"first_try_win_rate", Round(firstTry, 4)},
                       {"passed", l.passed},
                       {"median_attempts", Round(medianAttempts, 2)},
                       {"minutes_to_reach_median", Round(Median(l.minutesToReach), 3)},
                       {"diamonds_earned_by_then_median", Round(diamondsByThen, 2)},
                       {"assumed_upgrades_cost", assumedCost},
                       {"gauntlet_first_win_mean", Round(Mean(l.gauntletFirstWin), 3)}});
        // The most tries the median may need; any policy other than these two gets 6. Medians can
        // be halves, so 2.5 tries already miss the expert's 2.
        const double limit = policy == "expert" ? 2 : policy == "casual" ? 3 : 6;
        if (medianAttempts > limit) {
            attemptsOk = false;
            misses.push_back(policy + " needs " + std::to_string(medianAttempts) + " attempts on level " +
                             std::to_string(level));
        }
        // Compares all diamonds earned, not those left after purchases. Level 1 can't miss here,
        // as its assumed upgrades cost nothing.
        if (policy == "casual" && diamondsByThen < assumedCost) {
            affordable = false;
            misses.push_back("level " + std::to_string(level) + " assumes upgrades worth " +
                             std::to_string(assumedCost) + " diamonds; a casual campaign has earned " +
                             std::to_string(diamondsByThen));
        }
        // Looks at the first two levels only and adds to the misses list without changing either
        // flag.
        if (policy == "novice" && ((level == 1 && firstTry < 0.9) || (level == 2 && firstTry < 0.8)))
            misses.push_back("novice wins level " + std::to_string(level) + " on " +
                             std::to_string(firstTry) + " of first tries");
        // The three lists grow together so that Slope can pair them by index. A level without a
        // first-try win enters the gauntlet list as 0.
        levelsOf[policy].push_back(level);
        firstTryOf[policy].push_back(firstTry);
        gauntletOf[policy].push_back(Mean(l.gauntletFirstWin));
    }
    // Without expert rows the lookups create empty lists, and both slopes come out as 0.
    const double rateSlope = Slope(levelsOf["expert"], firstTryOf["expert"]);
    const double gauntletSlope = Slope(levelsOf["expert"], gauntletOf["expert"]);
    // The curve counts as rising when the expert's first-try rate or gauntlet distance falls from
    // level to level; one of the two is enough. No expert rows means false.
    targets = {{"attempts_within_limits", attemptsOk},
               {"assumed_upgrades_affordable", affordable},
               {"expert_first_try_slope", Round(rateSlope, 5)},
               {"expert_gauntlet_slope", Round(gauntletSlope, 5)},
               {"curve_rises", !levelsOf["expert"].empty() && (rateSlope < 0.0 || gauntletSlope < 0.0)},
               {"misses", misses}};
    return out;
}

} // namespace

std::string CsvHeader() {
    std::ostringstream h;
    for (size_t i = 0; i < std::size(kColumns); ++i)
        h << (i ? "," : "") << kColumns[i];
    return h.str();
}

// Cells are written without quotes, so a comma inside a policy or state name would shift the cells
// behind it and make ParseCsvLine refuse the line.
std::string CsvLine(const GameRow& r) {
    std::ostringstream s;
    s << r.mode << ',' << r.policy << ',' << r.seed << ',' << r.level << ',' << r.upgradeState << ','
      << r.attempt << ',' << (r.won ? 1 : 0) << ',' << Fixed(r.gauntlet, 3) << ',' << Fixed(r.progress, 4)
      << ',' << r.diamondsEarned << ',' << Fixed(r.seconds, 3) << ',' << Fixed(r.playMinutes, 4) << ','
      << r.diamondsAfter << ',' << r.damageLevel << ',' << r.rangeLevel << ',' << r.incomeLevel << ','
      << r.nextPrice << ',' << (r.timedOut ? 1 : 0);
    return s.str();
}

std::optional<GameRow> ParseCsvLine(const std::string& line) {
    std::vector<std::string> f;
    std::string cell;
    std::istringstream s(line);
    // An empty cell between two commas is kept. getline would drop an empty one at the end, but
    // the last column is written as 0 or 1.
    while (std::getline(s, cell, ','))
        f.push_back(cell);
    if (f.size() != std::size(kColumns)) return std::nullopt;
    // The number parsers throw on text and on values out of range, and both end in nullopt. The
    // header line is refused this way too: it has the right count, but "seed" is no number.
    try {
        GameRow r;
        r.mode = f[0];
        r.policy = f[1];
        r.seed = std::stoull(f[2]);
        r.level = std::stoi(f[3]);
        r.upgradeState = f[4];
        r.attempt = std::stoi(f[5]);
        r.won = f[6] == "1";
        r.gauntlet = std::stof(f[7]);
        r.progress = std::stof(f[8]);
        r.diamondsEarned = std::stoi(f[9]);
        r.seconds = std::stof(f[10]);
        r.playMinutes = std::stof(f[11]);
        r.diamondsAfter = std::stoi(f[12]);
        r.damageLevel = std::stoi(f[13]);
        r.rangeLevel = std::stoi(f[14]);
        r.incomeLevel = std::stoi(f[15]);
        r.nextPrice = std::stoi(f[16]);
        r.timedOut = f[17] == "1";
        return r;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

nlohmann::json RowJson(const GameRow& r) {
    nlohmann::json j{{"mode", r.mode},
                     {"policy", r.policy},
                     {"seed", r.seed},
                     {"level", r.level},
                     {"upgrades", r.upgradeState},
                     {"attempt", r.attempt},
                     {"won", r.won},
                     {"gauntlet", r.gauntlet},
                     {"progress", r.progress},
                     {"diamonds_earned", r.diamondsEarned},
                     {"seconds", r.seconds},
                     {"play_minutes", r.playMinutes},
                     {"diamonds_after", r.diamondsAfter},
                     {"damage_level", r.damageLevel},
                     {"range_level", r.rangeLevel},
                     {"income_level", r.incomeLevel},
                     {"next_price", r.nextPrice},
                     {"timed_out", r.timedOut}};
    // These keys appear for funnel rows only, and the list of step times only where the row has
    // one. RowFromJson gives a missing delay back as -1 and a missing list as empty.
    if (r.mode == "funnel") {
        j["run_start_delay"] = r.runStartDelay;
        if (!r.funnelSeconds.empty()) j["funnel_seconds"] = r.funnelSeconds;
    }
    return j;
}

// A missing key falls back to the default GameRow has for that field, so shorter objects still
// load. A key with a value of the wrong type throws, and nothing here catches it.
GameRow RowFromJson(const nlohmann::json& j) {
    GameRow r;
    r.runStartDelay = j.value("run_start_delay", -1.0f);
    if (j.contains("funnel_seconds")) r.funnelSeconds = j["funnel_seconds"].get<std::vector<float>>();
    r.mode = j.value("mode", "");
    r.policy = j.value("policy", "");
    r.seed = j.value("seed", uint64_t{0});
    r.level = j.value("level", 0);
    r.upgradeState = j.value("upgrades", "");
    r.attempt = j.value("attempt", 1);
    r.won = j.value("won", false);
    r.gauntlet = j.value("gauntlet", 0.0f);
    r.progress = j.value("progress", 0.0f);
    r.diamondsEarned = j.value("diamonds_earned", 0);
    r.seconds = j.value("seconds", 0.0f);
    r.playMinutes = j.value("play_minutes", 0.0f);
    r.diamondsAfter = j.value("diamonds_after", 0);
    r.damageLevel = j.value("damage_level", 1);
    r.rangeLevel = j.value("range_level", 1);
    r.incomeLevel = j.value("income_level", 1);
    r.nextPrice = j.value("next_price", 0);
    r.timedOut = j.value("timed_out", false);
    return r;
}

nlohmann::json Summarize(const std::vector<GameRow>& rows, int attemptsLimit) {
    nlohmann::json targets;
    nlohmann::json summary{{"games", rows.size()}, {"sweep", SummarizeSweep(rows)}};
    // SummarizeCampaign fills targets as a side result, so this call has to come before targets is
    // stored.
    summary["campaign"] = SummarizeCampaign(rows, attemptsLimit, targets);
    summary["targets"] = targets;
    // Counts rows of every mode, as does "games"; funnel rows enter the summary through these two
    // numbers only.
    int timedOut = 0;
    for (const GameRow& r : rows)
        timedOut += r.timedOut ? 1 : 0;
    summary["timed_out"] = timedOut;
    return summary;
}

bool WriteResults(const std::string& dir, const std::vector<GameRow>& rows, int attemptsLimit,
                  std::string& error) {
    // The error code is not looked at: if the directory can't be made, the streams below fail to
    // open and report it.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::ofstream csv(std::filesystem::path(dir) / "results.csv");
    std::ofstream json(std::filesystem::path(dir) / "summary.json");
    if (!csv || !json) {
        error = "cannot write into " + dir;
        return false;
    }
    // The summary adds up the rows as the CSV holds them (rounded), so the two always agree.
    std::vector<GameRow> written;
    written.reserve(rows.size());
    csv << CsvHeader() << '\n';
    for (const GameRow& r : rows) {
        const std::string line = CsvLine(r);
        csv << line << '\n';
        // 12.34567 seconds is summed up as 12.346. A row whose line can't be read back goes in
        // unrounded, so no game is missing from the summary.
        written.push_back(ParseCsvLine(line).value_or(r));
    }
    json << Summarize(written, attemptsLimit).dump(2) << '\n';
    // Closing flushes what is still buffered, so a full disk may show up only now; the streams are
    // therefore tested once more after it.
    csv.close();
    json.close();
    if (!csv || !json) {
        error = "writing into " + dir + " failed";
        return false;
    }
    return true;
}

} // namespace balance
