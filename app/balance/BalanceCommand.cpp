/*
 * Turns the command's arguments into a batch of bot-played games and reports the outcome as an
 * exit code. Parse fills a BalanceOptions and settles its defaults, then the jobs come either from
 * MakeJobs or from a file of job lines. The job list can be written out, handed to the worker
 * pool, or both, in that order. Rows that come back are split into funnel rows and the rest, since
 * each kind has its own writer, and failed jobs are reported after the results are on disk.
 */
#include "app/balance/BalanceCommand.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "app/balance/Funnel.h"
#include "app/balance/Job.h"
#include "app/balance/Results.h"
#include "app/balance/TuneCommand.h"
#include "app/balance/WorkerPool.h"

const char* const kBalanceUsage =
    "usage: tetherblade balance sweep|campaign [--policy novice|casual|expert] [--levels A-B]\n"
    "                           [--seeds N] [--first-seed S] [-j N] [--dt S] [--touches DIR] --out DIR\n"
    "       tetherblade balance funnel [--policies tapper,spammer,holder,late,rhythm,wild] [--levels 1-B]\n"
    "                           [--seeds N] [--first-seed S] [-j N] [--dt S] --out DIR\n"
    "       tetherblade balance sweep|campaign ... --jobs-out FILE\n"
    "       tetherblade balance --run-jobs FILE [-j N] [--dt S] --out DIR";

namespace {

// Returned for bad arguments and for a job file that cannot be opened or parsed, before any game
// is played.
constexpr int kExitUsage = 2;
// Returned when an output cannot be written or when at least one job failed.
constexpr int kExitFailed = 3;

// Empty strings, an empty policy list and zero seeds or workers mean "not given"; Parse replaces
// the last three with defaults that depend on the mode.
struct BalanceOptions {
    std::string mode;
    std::vector<bot::PolicyKind> policies;
    int firstLevel = 1, lastLevel = 15;
    // Tells a typed --levels 1-15 from the untouched default, because the funnel swaps in its own
    // last level when none was typed.
    bool levelsGiven = false;
    int seeds = 0;
    uint64_t firstSeed = 1;
    int workers = 0;
    double frameTime = 1.0 / 60.0;
    std::string out, jobsOut, runJobs, touches;
};

// Accepts a number only if it fills the whole string: "12x" uses 2 of 3 characters and is refused,
// though v already holds 12 by then. Text without a number and values too big for an int throw
// inside and also come back as false.
bool ParseInt(const std::string& s, int& v) {
    try {
        size_t used = 0;
        v = std::stoi(s, &used);
        return used == s.size();
    } catch (const std::exception&) {
        return false;
    }
}

// Returns the problem as text, or nullopt when the options are complete and consistent. Checks
// that involve several options wait until after the loop, so the order of options does not matter.
std::optional<std::string> Parse(const std::vector<std::string>& args, BalanceOptions& o) {
    size_t i = 0;
    // The mode counts only as the first argument; later on the same word would be taken for an
    // unknown option.
    if (i < args.size() && (args[i] == "sweep" || args[i] == "campaign" || args[i] == "funnel"))
        o.mode = args[i++];
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i onto the option's value, so the loop's own increment then lands on the next
        // option. The reference a still names the option itself.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        std::optional<std::string> v;
        // Unknown names are refused before a value is taken, which lets the last else below stand
        // for --run-jobs. A new option has to be added both here and in the chain.
        if (a != "--policy" && a != "--levels" && a != "--seeds" && a != "--first-seed" && a != "-j" &&
            a != "--jobs" && a != "--dt" && a != "--out" && a != "--jobs-out" && a != "--run-jobs" &&
            a != "--touches" && a != "--policies")
            return "unknown option " + a;
        if (!(v = value())) return a + " needs a value";
        if (a == "--policy") {
            const auto p = bot::ParsePolicy(*v);
            if (!p) return "--policy must be novice, casual or expert, or a first-timer's: " + *v;
            o.policies = {*p};
        } else if (a == "--policies") {
            o.policies.clear();
            std::string rest = *v;
            // The body sets comma before the loop's step reads it. "tapper,late" gives "tapper",
            // then "late", then an empty rest that ends the loop; a trailing comma is therefore
            // accepted.
            for (size_t comma; !rest.empty();
                 rest = comma == std::string::npos ? "" : rest.substr(comma + 1)) {
                comma = rest.find(',');
                const std::string name = rest.substr(0, comma);
                const auto p = bot::ParsePolicy(name);
                if (!p) return "--policies: unknown policy \"" + name + "\"";
                o.policies.push_back(*p);
            }
            if (o.policies.empty()) return "--policies needs at least one policy";
        } else if (a == "--levels") {
            const size_t dash = v->find('-');
            // Without a dash the one number serves as both ends, so "7" means 7-7.
            int lo = 0, hi = 0;
            if (dash == std::string::npos
                    ? !ParseInt(*v, lo) || !ParseInt(*v, hi)
                    : !ParseInt(v->substr(0, dash), lo) || !ParseInt(v->substr(dash + 1), hi))
                return "--levels takes A-B, e.g. 1-15";
            if (lo < 1 || hi < lo || hi > 999) return "--levels needs 1 <= A <= B";
            o.firstLevel = lo;
            o.lastLevel = hi;
            o.levelsGiven = true;
        } else if (a == "--seeds") {
            if (!ParseInt(*v, o.seeds) || o.seeds < 1) return "--seeds needs a positive number";
        } else if (a == "--first-seed") {
            int s = 0;
            if (!ParseInt(*v, s) || s < 0) return "--first-seed needs a number 0 or more";
            o.firstSeed = static_cast<uint64_t>(s);
        } else if (a == "-j" || a == "--jobs") {
            if (!ParseInt(*v, o.workers) || o.workers < 1) return "-j needs a positive number";
        } else if (a == "--dt") {
            try {
                o.frameTime = std::stod(*v);
            } catch (const std::exception&) {
                return "--dt needs seconds, e.g. 0.0166667";
            }
            // Written as a negated range so that a NaN, which fails both comparisons, is refused
            // too.
            if (!(o.frameTime > 0.0 && o.frameTime <= 1.0 / 3.0))
                return "--dt must be above 0 and at most 1/3";
        } else if (a == "--out") {
            o.out = *v;
        } else if (a == "--touches") {
            o.touches = *v;
        } else if (a == "--jobs-out") {
            o.jobsOut = *v;
        } else {
            o.runJobs = *v;
        }
    }
    if (o.runJobs.empty() && o.mode.empty()) return "say sweep, campaign or funnel, or --run-jobs FILE";
    if (!o.runJobs.empty() && !o.mode.empty())
        return "--run-jobs takes the jobs from its file, not from a mode";
    // Writing a job list needs no results folder; RunBalance stops after the list in that case.
    if (o.jobsOut.empty() && o.out.empty()) return "--out DIR is needed";
    if ((o.mode == "campaign" || o.mode == "funnel") && o.firstLevel != 1)
        return "a " + o.mode + " starts from a fresh install: --levels 1-B";
    // Has to run after the loop, when both the mode and the presence of --levels are known.
    if (o.mode == "funnel" && !o.levelsGiven) o.lastLevel = 5;
    if (o.policies.empty())
        o.policies = o.mode == "funnel"
                         ? bot::FirstTimerPolicies()
                         : std::vector<bot::PolicyKind>{bot::PolicyKind::Novice, bot::PolicyKind::Casual,
                                                        bot::PolicyKind::Expert};
    if (o.seeds == 0) o.seeds = o.mode == "campaign" ? 200 : 50;
    // hardware_concurrency may return 0 when the count is unknown, so at least one worker is asked
    // for.
    if (o.workers == 0) o.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::nullopt;
}

// Each policy gets the same run of seeds, so policies can be compared on equal seeds: --first-seed
// 5 with --seeds 3 gives 5, 6 and 7 to each.
std::vector<balance::Job> MakeJobs(const BalanceOptions& o) {
    std::vector<balance::Job> jobs;
    for (bot::PolicyKind policy : o.policies)
        for (int s = 0; s < o.seeds; ++s) {
            const uint64_t seed = o.firstSeed + static_cast<uint64_t>(s);
            if (o.mode == "campaign" || o.mode == "funnel") {
                // One job stands for the whole way from level 1 to lastLevel, so it carries no
                // upgrade state of its own.
                jobs.push_back({o.mode, policy, seed, o.lastLevel, "", {}});
                continue;
            }
            // A sweep job is a single level in a single state. Two levels with three states each,
            // 50 seeds and one policy make 300 jobs.
            for (int level = o.firstLevel; level <= o.lastLevel; ++level)
                for (const balance::UpgradeState& st : balance::SweepStates(level))
                    jobs.push_back({"sweep", policy, seed, level, st.name, st.upgrades});
        }
    return jobs;
}

// A bar on a terminal; nothing when standard error is a file or a pipe.
class ProgressBar {
public:
    explicit ProgressBar(std::ostream& err) : err_(err), shown_(isatty(STDERR_FILENO)) {}
    void operator()(size_t done, size_t total) {
        if (!shown_) return;
        const auto now = std::chrono::steady_clock::now();
        // Redraws at most ten times a second, but lets the last call through so that the bar ends
        // full.
        if (done < total && now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        const int width = 40;
        // With 25 of 100 jobs done, 40 * 25 / 100 fills 10 cells. An empty batch shows a full bar
        // instead of dividing by zero.
        const int filled = total ? static_cast<int>(width * done / total) : width;
        char line[160];
        // The carriage return draws over the previous bar, and the padding to width keeps the
        // closing bracket in place.
        std::snprintf(line, sizeof line, "\r[%-*s] %zu/%zu jobs  %.1f s", width,
                      std::string(static_cast<size_t>(filled), '#').c_str(), done, total, seconds);
        err_ << line << (done == total ? "\n" : "") << std::flush;
    }

private:
    std::ostream& err_;
    bool shown_;
    // The clock starts with the object, so the bar should be made right before the batch.
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last_{};
};

} // namespace

int RunBalance(const std::vector<std::string>& args) {
    return RunBalance(args, std::cout, std::cerr);
}

int RunBalance(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Goes first because Parse knows no such mode; the word itself is dropped from the arguments
    // passed on.
    if (!args.empty() && args[0] == "tune") return balance::RunTune({args.begin() + 1, args.end()}, out, err);
    BalanceOptions o;
    if (const auto problem = Parse(args, o)) {
        err << "tetherblade balance: " << *problem << "\n" << kBalanceUsage << "\n";
        return kExitUsage;
    }
    std::vector<balance::Job> jobs;
    if (!o.runJobs.empty()) {
        std::ifstream in(o.runJobs);
        if (!in) {
            err << "tetherblade balance: cannot read " << o.runJobs << "\n";
            return kExitUsage;
        }
        std::string line, error;
        // Blank lines are skipped but still counted, so the number in an error matches the file.
        for (int n = 1; std::getline(in, line); ++n) {
            if (line.empty()) continue;
            const auto job = balance::ParseJobLine(line, error);
            if (!job) {
                // One bad line refuses the whole list, before anything is played.
                err << o.runJobs << ":" << n << ": " << error << "\n";
                return kExitUsage;
            }
            jobs.push_back(*job);
        }
    } else {
        jobs = MakeJobs(o);
    }
    if (!o.jobsOut.empty()) {
        std::ofstream file(o.jobsOut);
        for (const balance::Job& j : jobs)
            file << balance::JobLine(j) << '\n';
        // Closing flushes the buffer, so the check below also catches a write that fails late,
        // along with a failed open.
        file.close();
        if (!file) {
            err << "tetherblade balance: cannot write " << o.jobsOut << "\n";
            return kExitFailed;
        }
        out << jobs.size() << " jobs written to " << o.jobsOut << "\n";
        // With --out given as well, the same jobs are now played.
        if (o.out.empty()) return 0;
    }

    balance::PlaySettings settings;
    settings.frameTime = o.frameTime;
    settings.touchesDir = o.touches;
    ProgressBar bar(err);
    const auto start = std::chrono::steady_clock::now();
    const balance::BatchResult batch =
        balance::RunBatch(jobs, o.workers, settings, [&](size_t d, size_t t) { bar(d, t); });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<balance::GameRow> rows, funnelRows;
    for (const auto& jobRows : batch.rows)
        for (const balance::GameRow& r : jobRows)
            (r.mode == "funnel" ? funnelRows : rows).push_back(r);
    std::string error;
    // Funnel rows go first, and a failure there skips the other writer. A batch without any rows
    // still goes through WriteResults, so it leaves its output too.
    if ((!funnelRows.empty() && !balance::WriteFunnel(o.out, funnelRows, error)) ||
        ((!rows.empty() || funnelRows.empty()) &&
         !balance::WriteResults(o.out, rows, settings.attemptsLimit, error))) {
        err << "tetherblade balance: " << error << "\n";
        return kExitFailed;
    }
    double gameSeconds = 0.0;
    for (const balance::GameRow& r : rows)
        gameSeconds += r.seconds;
    for (const balance::GameRow& r : funnelRows)
        gameSeconds += r.seconds;
    // The speed is game time over wall time: 600 game seconds in 60 s print as 10x. The tiny floor
    // keeps an instant batch from dividing by zero.
    out << rows.size() + funnelRows.size() << " games (" << jobs.size() << " jobs) in " << seconds << " s on "
        << o.workers << " workers; " << gameSeconds / std::max(seconds, 1e-9) << "x real time; results in "
        << o.out << "\n";
    for (const std::string& f : batch.failures)
        err << "tetherblade balance: " << f << "\n";
    // Some failed jobs do not discard the rest: the rows are already written, and the exit code
    // alone marks the batch as incomplete.
    return batch.failures.empty() ? 0 : kExitFailed;
}
