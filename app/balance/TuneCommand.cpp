#include "app/balance/TuneCommand.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "app/balance/Curve.h"
#include "app/balance/Job.h"
#include "app/balance/Results.h"
#include "app/balance/WorkerPool.h"
#include "app/levels/LevelGenerator.h"

namespace balance {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxAttempts = 20;   // the campaign's limit of tries at a level
constexpr double kMaxNovice = 6.0; // the novice's median attempts a level may ask
constexpr uint64_t kCheckFirstSeed = 1000001;
// A strong enemy keeps its authored 18 health points; the others have the level number x 0.7, as
// many from level 26 on.
constexpr int kStrongEasierFrom = 26;

struct TuneOptions {
    int first = 16, last = 200;
    std::string curve, out, levelsOut, cluster, clusterTool = "tools/balance_cluster.py";
    int seeds = 16, confirmSeeds = 40, checkSeeds = 100, workers = 0;
    int layouts = 1;         // round 1: layouts drawn at each point of the grid
    int finalists = 3;       // candidates a level measured again before the choice
    int firstTimerSeeds = 8; // first-timer games a policy for the finalists and the fresh sweep
    uint64_t seed = 1, checkFirstSeed = kCheckFirstSeed;
    bool checkOnly = false, levelsOutGiven = false;
    std::set<int> only; // --only: these levels of the range alone (empty: every one)
    bool Tunes(int level) const {
        return level >= first && level <= last && (only.empty() || only.count(level));
    }
};

bool ParseInt(const std::string& s, long long& v) {
    try {
        size_t used = 0;
        v = std::stoll(s, &used);
        return used == s.size();
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<std::string> Parse(const std::vector<std::string>& args, TuneOptions& o) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--check-only") {
            o.checkOnly = true;
            continue;
        }
        if (i + 1 >= args.size()) return a + " needs a value";
        const std::string& v = args[++i];
        long long n = 0;
        if (a == "--only") {
            o.only.clear();
            std::stringstream list(v);
            std::string item;
            while (std::getline(list, item, ','))
                if (!ParseInt(item, n) || n < 1 || n > 999)
                    return "--only takes levels as 20,25,31";
                else
                    o.only.insert(static_cast<int>(n));
            if (o.only.empty()) return "--only takes levels as 20,25,31";
        } else if (a == "--levels") {
            const size_t dash = v.find('-');
            long long lo = 0, hi = 0;
            if (dash == std::string::npos || !ParseInt(v.substr(0, dash), lo) ||
                !ParseInt(v.substr(dash + 1), hi) || lo < 1 || hi < lo || hi > 999)
                return "--levels takes A-B with 1 <= A <= B <= 999, e.g. 16-200";
            o.first = static_cast<int>(lo);
            o.last = static_cast<int>(hi);
        } else if (a == "--curve") {
            o.curve = v;
        } else if (a == "--out") {
            o.out = v;
        } else if (a == "--levels-out") {
            o.levelsOut = v;
            o.levelsOutGiven = true;
        } else if (a == "--cluster") {
            o.cluster = v;
        } else if (a == "--cluster-tool") {
            o.clusterTool = v;
        } else if (a == "--seeds" || a == "--check-seeds" || a == "--confirm-seeds" || a == "-j" ||
                   a == "--seed" || a == "--layouts" || a == "--finalists" || a == "--first-timer-seeds") {
            const bool zeroOk = a == "--seed" || a == "--first-timer-seeds";
            if (!ParseInt(v, n) || n < (zeroOk ? 0 : 1) || n > 100000) return a + " needs a positive number";
            if ((a == "--layouts" || a == "--finalists") && n > 20) return a + " takes 1 to 20";
            if (a == "--seeds") o.seeds = static_cast<int>(n);
            if (a == "--check-seeds") o.checkSeeds = static_cast<int>(n);
            if (a == "--confirm-seeds") o.confirmSeeds = static_cast<int>(n);
            if (a == "-j") o.workers = static_cast<int>(n);
            if (a == "--seed") o.seed = static_cast<uint64_t>(n);
            if (a == "--layouts") o.layouts = static_cast<int>(n);
            if (a == "--finalists") o.finalists = static_cast<int>(n);
            if (a == "--first-timer-seeds") o.firstTimerSeeds = static_cast<int>(n);
        } else if (a == "--check-first-seed") {
            // The search plays seeds 1.. and 100001..; a fresh sweep stays clear of both.
            if (!ParseInt(v, n) || n < 200001 || n > 1000000000)
                return "--check-first-seed takes a seed from 200001 to 1000000000 (the search's own are "
                       "below)";
            o.checkFirstSeed = static_cast<uint64_t>(n);
        } else {
            return "unknown option " + a;
        }
    }
    if (o.curve.empty()) return "--curve FILE is needed";
    if (o.out.empty()) return "--out DIR is needed";
    if (!o.checkOnly && o.first <= 15)
        return "levels 1-15 are authored: tune --levels 16-B (or --check-only)";
    if (o.levelsOut.empty()) o.levelsOut = (fs::path(o.out) / "levels").string();
    if (o.workers == 0) o.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::nullopt;
}

// What a layout measured: first-try win rates and the novice's median attempts; the first-timers'
// win rates (in FirstTimerPolicies() order) where they were measured. The curve sets no target for
// a first-timer, so their figures are reported and never steer the choice.
struct Measure {
    double expert = 0.0, casual = 0.0, novice = 0.0; // novice: its first-try win rate
    double noviceAttempts = 0.0;
    std::vector<double> firstTimers;
    double FirstTimersWin() const {
        double sum = 0.0;
        for (double w : firstTimers)
            sum += w;
        return firstTimers.empty() ? 0.0 : sum / static_cast<double>(firstTimers.size());
    }
};

// The median number of tries until a first win when each try wins with p, as far as the limit
// (a level never won counts one over it).
double MedianAttempts(double p) {
    if (p <= 0.0) return kMaxAttempts + 1;
    if (p >= 1.0) return 1.0;
    for (int k = 1; k <= kMaxAttempts; ++k)
        if (1.0 - std::pow(1.0 - p, k) >= 0.5) return k;
    return kMaxAttempts + 1;
}

// The farther of the two policies from its target counts most: a level is in the band when both
// are, and the middle of a band leaves the most room for the next sweep's luck.
double Score(const Measure& m, const CurvePoint& t) {
    const double e = std::abs(m.expert - t.expertWin), c = std::abs(m.casual - t.casualWin);
    double s = std::max(e, c) + 0.25 * (e + c);
    if (m.noviceAttempts > kMaxNovice) s += 1.0 + (m.noviceAttempts - kMaxNovice) / kMaxNovice;
    return s + 0.05 * std::abs(m.noviceAttempts - t.noviceAttempts) / kMaxNovice;
}

const bot::PolicyKind kPolicies[] = {bot::PolicyKind::Expert, bot::PolicyKind::Casual,
                                     bot::PolicyKind::Novice};

// One job per policy: games with consecutive seeds, the level file's text in place of the shipped one;
// then, when firstTimerGames > 0, one job per first-timer. Returns the index of the first job.
size_t AddMeasureJobs(std::vector<Job>& jobs, int level, const CurvePoint& t, const std::string& layout,
                      uint64_t firstSeed, int games, int firstTimerGames = 0) {
    const size_t first = jobs.size();
    auto add = [&](bot::PolicyKind p, int n) {
        Job j;
        j.mode = "sweep";
        j.policy = p;
        j.seed = firstSeed;
        j.level = level;
        j.state = "assumed";
        j.upgrades = t.upgrades;
        j.games = n;
        j.layout = layout;
        jobs.push_back(j);
    };
    for (bot::PolicyKind p : kPolicies)
        add(p, games);
    if (firstTimerGames > 0)
        for (bot::PolicyKind p : bot::FirstTimerPolicies())
            add(p, firstTimerGames);
    return first;
}

Measure ReadMeasure(const std::vector<std::vector<GameRow>>& rows, size_t firstJob, bool withFirstTimers) {
    auto rate = [&](size_t j) {
        const auto& r = rows[j];
        if (r.empty()) return 0.0;
        size_t wins = 0;
        for (const GameRow& g : r)
            wins += g.won ? 1 : 0;
        return static_cast<double>(wins) / static_cast<double>(r.size());
    };
    Measure m;
    m.expert = rate(firstJob);
    m.casual = rate(firstJob + 1);
    m.novice = rate(firstJob + 2);
    m.noviceAttempts = MedianAttempts(m.novice);
    if (withFirstTimers)
        for (size_t i = 0; i < bot::FirstTimerPolicies().size(); ++i)
            m.firstTimers.push_back(rate(firstJob + 3 + i));
    return m;
}

// Runs the jobs here or on the cluster; rows per job in job order.
class Runner {
public:
    Runner(const TuneOptions& o, std::ostream& err) : o_(o), err_(err) {}

    bool Run(const std::vector<Job>& jobs, const std::string& name, std::vector<std::vector<GameRow>>& rows) {
        const auto start = std::chrono::steady_clock::now();
        bool ok = o_.cluster.empty() ? Here(jobs, rows) : OnCluster(jobs, name, rows);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        size_t games = 0;
        for (const auto& r : rows)
            games += r.size();
        err_ << "tune: " << name << ": " << jobs.size() << " jobs, " << games << " games in " << s << " s\n";
        return ok;
    }

private:
    bool Here(const std::vector<Job>& jobs, std::vector<std::vector<GameRow>>& rows) {
        const bool terminal = isatty(STDERR_FILENO);
        const BatchResult batch = RunBatch(jobs, o_.workers, PlaySettings{}, [&](size_t d, size_t t) {
            if (terminal && (d % 50 == 0 || d == t))
                err_ << "\r  " << d << "/" << t << " jobs" << (d == t ? "\n" : "") << std::flush;
        });
        rows = batch.rows;
        for (const std::string& f : batch.failures)
            err_ << "tune: " << f << "\n";
        return batch.failures.empty();
    }

    bool OnCluster(const std::vector<Job>& jobs, const std::string& name,
                   std::vector<std::vector<GameRow>>& rows) {
        const fs::path dir = fs::path(o_.out) / name;
        const fs::path file = fs::path(o_.out) / (name + ".jsonl");
        {
            std::ofstream f(file);
            for (const Job& j : jobs)
                f << JobLine(j) << '\n';
        }
        std::error_code ec;
        const std::string self = fs::read_symlink("/proc/self/exe", ec).string();
        const std::string tool = o_.clusterTool;
        if (!fs::is_regular_file(tool, ec)) {
            err_ << "tune: no cluster tool at " << tool
                 << " (run from the source tree, or say --cluster-tool FILE)\n";
            return false;
        }
        std::string cmd = "/usr/bin/python3 '" + tool + "' --binary '" + self + "'";
        if (o_.cluster != "local")
            cmd += " --scheduler '" + o_.cluster + "'";
        else
            cmd += " --workers " + std::to_string(o_.workers);
        // Jobs a task: each task starts the program once, so short jobs go in chunks, as many
        // chunks as keep every worker busy to the end (about eight a worker).
        const size_t perTask =
            std::max<size_t>(1, jobs.size() / (static_cast<size_t>(std::max(1, o_.workers)) * 8));
        cmd += " --chunk " + std::to_string(perTask);
        cmd += " '" + file.string() + "' --out '" + dir.string() + "'";
        if (std::system(cmd.c_str()) != 0) {
            err_ << "tune: the cluster run failed: " << cmd << "\n";
            return false;
        }
        std::ifstream in(dir / "results.csv");
        std::string line;
        std::getline(in, line);
        rows.assign(jobs.size(), {});
        size_t j = 0;
        while (j < jobs.size() && std::getline(in, line)) {
            const auto row = ParseCsvLine(line);
            if (!row) continue;
            rows[j].push_back(*row);
            while (j < jobs.size() && rows[j].size() >= static_cast<size_t>(jobs[j].games))
                ++j;
        }
        if (j < jobs.size()) {
            err_ << "tune: the cluster's results end at job " << j << " of " << jobs.size() << "\n";
            return false;
        }
        return true;
    }

    const TuneOptions& o_;
    std::ostream& err_;
};

uint64_t Mix(uint64_t a, uint64_t b) {
    uint64_t z = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
    z = (z ^ (z >> 31)) * 0xBF58476D1CE4E5B9ull;
    return z ^ (z >> 29);
}

struct Candidate {
    int level = 0;
    double difficulty = 0.0;
    uint64_t layoutSeed = 0;
    levels::Knobs knobs;
    levels::Layout layout;
    std::string text; // the level file as measured
    Measure measure;
    int games = 0; // a policy's games behind the measure
    double score = 1e9;
};

Candidate Propose(int level, double difficulty, double strongShare, uint64_t layoutSeed) {
    Candidate c;
    c.level = level;
    c.difficulty = difficulty;
    c.layoutSeed = layoutSeed;
    c.knobs = levels::KnobsFor(difficulty);
    c.knobs.strongShare = strongShare;
    c.layout = levels::Generate(level, c.knobs, layoutSeed);
    c.text = levels::LevelFileText(c.layout, {});
    return c;
}

// A level file's rows, without the header comment and the name (which differ from file to file).
std::string LayoutBody(const std::string& text) {
    const size_t start = text.find("\"levelChunks\"");
    return start == std::string::npos ? std::string() : text.substr(start);
}

std::string Fixed(double v, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

std::string MeasureText(const Measure& m) {
    return "expert " + Fixed(m.expert, 2) + ", casual " + Fixed(m.casual, 2) + ", novice median attempts " +
           Fixed(m.noviceAttempts, 0);
}

// "tapper 0.00, spammer 0.12, ..." (empty when not measured).
std::string FirstTimersText(const Measure& m) {
    std::string text;
    for (size_t i = 0; i < m.firstTimers.size(); ++i)
        text += (i ? ", " : "") + std::string(bot::PolicyName(bot::FirstTimerPolicies()[i])) + " " +
                Fixed(m.firstTimers[i], 2);
    return text;
}

bool Within(const Measure& m, const CurvePoint& t) {
    return std::abs(m.expert - t.expertWin) <= 0.10 + 1e-9 &&
           std::abs(m.casual - t.casualWin) <= 0.10 + 1e-9 && m.noviceAttempts <= kMaxNovice;
}

// The fresh sweep: every level's layout (text, or the game's own file when empty) on new seeds.
bool Check(const TuneOptions& o, const std::map<int, CurvePoint>& curve,
           const std::map<int, std::string>& texts, Runner& runner, std::map<int, Measure>& measured) {
    std::vector<Job> jobs;
    std::vector<std::pair<int, size_t>> order; // (level, its first job)
    for (int level = o.first; level <= o.last; ++level) {
        if (!o.Tunes(level)) continue;
        auto it = texts.find(level);
        order.push_back(
            {level, AddMeasureJobs(jobs, level, curve.at(level), it == texts.end() ? "" : it->second,
                                   o.checkFirstSeed, o.checkSeeds, o.firstTimerSeeds)});
    }
    std::vector<std::vector<GameRow>> rows;
    if (!runner.Run(jobs, "check", rows)) return false;
    for (const auto& [level, job] : order)
        measured[level] = ReadMeasure(rows, job, o.firstTimerSeeds > 0);
    return true;
}

} // namespace

int RunTune(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    TuneOptions o;
    if (const auto problem = Parse(args, o)) {
        err << "tetherblade balance tune: " << *problem << "\n"
            << "usage: tetherblade balance tune --levels A-B --curve FILE --out DIR [--seeds N] [--seed S]\n"
            << "           [--confirm-seeds N] [--check-seeds N] [--check-first-seed S] [--layouts N]\n"
            << "           [--finalists N] [--first-timer-seeds N] [--levels-out DIR] [--only L,L,...] "
               "[--check-only]\n"
            << "           [-j N | "
               "--cluster local|tcp://HOST:PORT]\n";
        return 2;
    }
    std::map<int, CurvePoint> curve;
    std::string error;
    if (!ReadCurve(o.curve, curve, error)) {
        err << "tetherblade balance tune: " << error << "\n";
        return 2;
    }
    for (int level = o.first; level <= o.last; ++level)
        if (!curve.count(level)) {
            err << "tetherblade balance tune: " << o.curve << " has no level " << level << "\n";
            return 2;
        }
    std::error_code ec;
    fs::create_directories(o.out, ec);
    Runner runner(o, err);
    const auto start = std::chrono::steady_clock::now();

    std::map<int, std::string> texts;
    std::map<int, Candidate> chosen;
    if (!o.checkOnly) {
        // Round 1: a grid of difficulties, each on a layout of its own; round 2: new layouts close to
        // the two best; round 3: the best few measured again on other seeds, and that measure alone
        // chooses, so that the choice does not go to a layout that was lucky once.
        std::map<int, std::vector<Candidate>> all;
        auto byScore = [](const Candidate& a, const Candidate& b) { return a.score < b.score; };
        for (int round = 0; round < 3; ++round) {
            std::vector<Job> jobs;
            struct Owner {
                int level;
                size_t candidate; // index in all[level]
                size_t job;       // its first job
            };
            std::vector<Owner> owners;
            for (int level = o.first; level <= o.last; ++level) {
                if (!o.Tunes(level)) continue;
                const CurvePoint& t = curve.at(level);
                std::vector<Candidate>& cs = all[level];
                if (round == 2) {
                    std::stable_sort(cs.begin(), cs.end(), byScore);
                    for (size_t i = 0; i < std::min<size_t>(o.finalists, cs.size()); ++i)
                        owners.push_back({level, i,
                                          AddMeasureJobs(jobs, level, t, cs[i].text, 100001, o.confirmSeeds,
                                                         o.firstTimerSeeds)});
                    continue;
                }
                // (difficulty, share of strong enemies): the strong ones keep their health while
                // the others' grows with the level, so the share is searched as well.
                std::vector<std::pair<double, double>> ds;
                if (round == 0) {
                    // All strong where they are the easier enemies, none where the others are,
                    // and one layout of half and half. A layout's figures jump from one draw to the
                    // next, so --layouts draws several of the first kind at each difficulty (half
                    // and half mostly loses every game: the harder half walls the lane).
                    const double easier = level >= kStrongEasierFrom ? 1.0 : 0.0;
                    for (int i = 0; i < 6; ++i) {
                        for (int k = 0; k < o.layouts; ++k)
                            ds.push_back({-0.25 + 0.15 * i, easier});
                        ds.push_back({-0.25 + 0.15 * i, 0.5});
                    }
                } else {
                    std::stable_sort(cs.begin(), cs.end(), byScore);
                    for (size_t b = 0; b < std::min<size_t>(2, cs.size()); ++b)
                        for (double dd : {-0.06, 0.0, 0.06})
                            ds.push_back({std::clamp(cs[b].difficulty + dd, -0.25, 1.0),
                                          std::clamp(cs[b].knobs.strongShare + (dd > 0   ? -0.1
                                                                                : dd < 0 ? 0.1
                                                                                         : 0.0),
                                                     0.0, 1.0)});
                }
                for (size_t i = 0; i < ds.size(); ++i) {
                    const uint64_t layoutSeed = Mix(Mix(o.seed, static_cast<uint64_t>(level)),
                                                    static_cast<uint64_t>(round * 100) + i) %
                                                1000000007u;
                    cs.push_back(Propose(level, ds[i].first, ds[i].second, layoutSeed));
                    owners.push_back(
                        {level, cs.size() - 1, AddMeasureJobs(jobs, level, t, cs.back().text, 1, o.seeds)});
                }
            }
            std::vector<std::vector<GameRow>> rows;
            if (!runner.Run(jobs, "round" + std::to_string(round + 1), rows)) return 3;
            for (const Owner& owner : owners) {
                Candidate& c = all[owner.level][owner.candidate];
                const Measure m = ReadMeasure(rows, owner.job, round == 2 && o.firstTimerSeeds > 0);
                // The last round's measure alone decides: the search's own games favour the lucky.
                c.measure = m;
                c.games = round == 2 ? o.confirmSeeds : o.seeds;
                c.score = Score(c.measure, curve.at(c.level));
            }
            if (round == 2) // only the measured again may be chosen
                for (auto& [level, cs] : all)
                    for (size_t i = static_cast<size_t>(o.finalists); i < cs.size(); ++i)
                        cs[i].score += 100.0;
        }
        // The closest per level, never the same layout as a neighbour: the level before as chosen
        // here, or (a level not tuned this time) its file in the levels folder, and so the level after.
        std::ofstream tune(fs::path(o.out) / "tune.csv");
        tune << "level,difficulty,layout_seed,expert,casual,novice,novice_attempts,score,chosen,first_"
                "timers\n";
        auto neighbour = [&](int level) -> std::string {
            if (auto it = chosen.find(level); it != chosen.end()) return LayoutBody(it->second.text);
            std::ifstream in(fs::path(o.levelsOut) / levels::LevelFileName(level), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            return LayoutBody(text.str());
        };
        for (int level = o.first; level <= o.last; ++level) {
            if (!o.Tunes(level)) continue;
            std::vector<Candidate>& cs = all[level];
            std::stable_sort(cs.begin(), cs.end(),
                             [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
            const std::string before = neighbour(level - 1),
                              after = o.Tunes(level + 1) ? "" : neighbour(level + 1);
            size_t pick = 0;
            while (pick + 1 < cs.size() &&
                   (LayoutBody(cs[pick].text) == before || LayoutBody(cs[pick].text) == after))
                ++pick;
            chosen[level] = cs[pick];
            for (size_t i = 0; i < cs.size(); ++i) {
                const Candidate& c = cs[i];
                tune << level << ',' << Fixed(c.difficulty, 2) << ',' << c.layoutSeed << ','
                     << Fixed(c.measure.expert, 3) << ',' << Fixed(c.measure.casual, 3) << ','
                     << Fixed(c.measure.novice, 3) << ',' << c.measure.noviceAttempts << ','
                     << Fixed(c.score, 3) << ',' << (i == pick ? 1 : 0) << ','
                     << (c.measure.firstTimers.empty() ? "" : Fixed(c.measure.FirstTimersWin(), 3)) << '\n';
            }
            texts[level] = chosen[level].text;
        }
    }

    // --check-only --levels-out DIR: the files there are measured (a level without one plays the
    // game's own), and their figures are written back into them.
    std::map<int, std::string> given;
    if (o.checkOnly && o.levelsOutGiven)
        for (int level = o.first; level <= o.last; ++level) {
            std::ifstream in(fs::path(o.levelsOut) / levels::LevelFileName(level), std::ios::binary);
            if (!in) continue;
            std::stringstream text;
            text << in.rdbuf();
            texts[level] = given[level] = text.str();
        }

    std::map<int, Measure> fresh;
    if (o.checkSeeds > 0 && !Check(o, curve, texts, runner, fresh)) return 3;
    auto freshNotes = [&](int level) {
        std::vector<std::string> notes;
        if (!fresh.count(level)) return notes;
        const Measure& f = fresh.at(level);
        notes.push_back("fresh sweep (" + std::to_string(o.checkSeeds) + " new seeds a policy from " +
                        std::to_string(o.checkFirstSeed) + "): " + MeasureText(f));
        if (!f.firstTimers.empty())
            notes.push_back("first-timers (" + std::to_string(o.firstTimerSeeds) +
                            " games each, no target): " + FirstTimersText(f));
        return notes;
    };
    for (const auto& [level, text] : given) {
        // The header's old fresh-sweep lines give way to the new ones, before the asset itself.
        std::stringstream in(text);
        std::string line, head, body;
        bool inHead = true;
        while (std::getline(in, line)) {
            if (inHead && line.rfind("//", 0) != 0) {
                inHead = false;
                for (const std::string& n : freshNotes(level))
                    head += "// " + n + "\n";
            }
            if (!inHead)
                body += line + "\n";
            else if (line.rfind("// fresh sweep", 0) != 0 && line.rfind("// first-timers", 0) != 0)
                head += line + "\n";
        }
        std::ofstream f(fs::path(o.levelsOut) / levels::LevelFileName(level), std::ios::binary);
        f << head << body;
        if (!f) {
            err << "tetherblade balance tune: cannot write into " << o.levelsOut << "\n";
            return 3;
        }
    }

    // The chosen levels with their figures, and the measured curve beside the targets.
    if (!o.checkOnly) {
        fs::create_directories(o.levelsOut, ec);
        for (const auto& [level, c] : chosen) {
            const CurvePoint& t = curve.at(level);
            std::vector<std::string> notes = {
                "target (" + t.kind + "): expert " + Fixed(t.expertWin, 2) + ", casual " +
                    Fixed(t.casualWin, 2) + ", novice median attempts " + Fixed(t.noviceAttempts, 1) +
                    "; upgrades damage " + std::to_string(t.upgrades.damage) + ", range " +
                    std::to_string(t.upgrades.range) + ", income " + std::to_string(t.upgrades.income),
                "tuned (" + std::to_string(c.games) + " games a policy): " + MeasureText(c.measure),
            };
            for (const std::string& n : freshNotes(level))
                notes.push_back(n);
            notes.push_back("knobs: " + levels::KnobsText(c.knobs) + "; difficulty " +
                            Fixed(c.difficulty, 2) + ", layout seed " + std::to_string(c.layoutSeed));
            std::ofstream f(fs::path(o.levelsOut) / levels::LevelFileName(level), std::ios::binary);
            f << levels::LevelFileText(c.layout, notes);
            if (!f) {
                err << "tetherblade balance tune: cannot write into " << o.levelsOut << "\n";
                return 3;
            }
        }
    }
    int within = 0;
    if (!fresh.empty()) {
        std::ofstream m(fs::path(o.out) / "measured.csv");
        m << "level,kind,expert_target,casual_target,novice_target,expert,casual,novice,novice_attempts,"
             "within";
        for (bot::PolicyKind p : bot::FirstTimerPolicies())
            m << ',' << bot::PolicyName(p);
        m << '\n';
        for (const auto& [level, f] : fresh) {
            const CurvePoint& t = curve.at(level);
            const bool ok = Within(f, t);
            within += ok ? 1 : 0;
            m << level << ',' << t.kind << ',' << Fixed(t.expertWin, 3) << ',' << Fixed(t.casualWin, 3) << ','
              << Fixed(t.noviceAttempts, 1) << ',' << Fixed(f.expert, 3) << ',' << Fixed(f.casual, 3) << ','
              << Fixed(f.novice, 3) << ',' << f.noviceAttempts << ',' << (ok ? 1 : 0);
            for (size_t i = 0; i < bot::FirstTimerPolicies().size(); ++i)
                m << ',' << (i < f.firstTimers.size() ? Fixed(f.firstTimers[i], 3) : "");
            m << '\n';
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out << "tune: levels " << o.first << "-" << o.last << " in " << Fixed(seconds, 1) << " s";
    if (!fresh.empty())
        out << "; fresh sweep: " << within << " of " << fresh.size()
            << " levels within 10 points for expert and casual with the novice's median attempts <= 6";
    if (!fresh.empty() && !fresh.begin()->second.firstTimers.empty()) {
        double sum = 0.0;
        for (const auto& [level, f] : fresh)
            sum += f.FirstTimersWin();
        out << "; first-timers win " << Fixed(sum / static_cast<double>(fresh.size()), 3)
            << " of their games";
    }
    out << "; results in " << o.out << "\n";
    return 0;
}

} // namespace balance
