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
constexpr size_t kFinalists = 3; // candidates a level measured again before the choice
// A strong enemy keeps its authored 18 health points; the others have the level number x 0.7, as
// many from level 26 on.
constexpr int kStrongEasierFrom = 26;

struct TuneOptions {
    int first = 16, last = 200;
    std::string curve, out, levelsOut, cluster, clusterTool = "tools/balance_cluster.py";
    int seeds = 16, confirmSeeds = 40, checkSeeds = 100, workers = 0;
    uint64_t seed = 1;
    bool checkOnly = false;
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
        } else if (a == "--cluster") {
            o.cluster = v;
        } else if (a == "--cluster-tool") {
            o.clusterTool = v;
        } else if (a == "--seeds" || a == "--check-seeds" || a == "--confirm-seeds" || a == "-j" ||
                   a == "--seed") {
            if (!ParseInt(v, n) || n < (a == "--seed" ? 0 : 1) || n > 100000)
                return a + " needs a positive number";
            if (a == "--seeds") o.seeds = static_cast<int>(n);
            if (a == "--check-seeds") o.checkSeeds = static_cast<int>(n);
            if (a == "--confirm-seeds") o.confirmSeeds = static_cast<int>(n);
            if (a == "-j") o.workers = static_cast<int>(n);
            if (a == "--seed") o.seed = static_cast<uint64_t>(n);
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

// What a layout measured: first-try win rates and the novice's median attempts.
struct Measure {
    double expert = 0.0, casual = 0.0, novice = 0.0; // novice: its first-try win rate
    double noviceAttempts = 0.0;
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

// One job per policy: games with consecutive seeds, the level file's text in place of the shipped one.
void AddMeasureJobs(std::vector<Job>& jobs, int level, const CurvePoint& t, const std::string& layout,
                    uint64_t firstSeed, int games) {
    for (bot::PolicyKind p : kPolicies) {
        Job j;
        j.mode = "sweep";
        j.policy = p;
        j.seed = firstSeed;
        j.level = level;
        j.state = "assumed";
        j.upgrades = t.upgrades;
        j.games = games;
        j.layout = layout;
        jobs.push_back(j);
    }
}

Measure ReadMeasure(const std::vector<std::vector<GameRow>>& rows, size_t firstJob) {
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

bool Within(const Measure& m, const CurvePoint& t) {
    return std::abs(m.expert - t.expertWin) <= 0.10 + 1e-9 &&
           std::abs(m.casual - t.casualWin) <= 0.10 + 1e-9 && m.noviceAttempts <= kMaxNovice;
}

// The fresh sweep: every level's layout (text, or the game's own file when empty) on new seeds.
bool Check(const TuneOptions& o, const std::map<int, CurvePoint>& curve,
           const std::map<int, std::string>& texts, Runner& runner, std::map<int, Measure>& measured) {
    std::vector<Job> jobs;
    std::vector<int> order;
    for (int level = o.first; level <= o.last; ++level) {
        if (!o.Tunes(level)) continue;
        auto it = texts.find(level);
        AddMeasureJobs(jobs, level, curve.at(level), it == texts.end() ? "" : it->second, kCheckFirstSeed,
                       o.checkSeeds);
        order.push_back(level);
    }
    std::vector<std::vector<GameRow>> rows;
    if (!runner.Run(jobs, "check", rows)) return false;
    for (size_t i = 0; i < order.size(); ++i)
        measured[order[i]] = ReadMeasure(rows, i * 3);
    return true;
}

} // namespace

int RunTune(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    TuneOptions o;
    if (const auto problem = Parse(args, o)) {
        err << "tetherblade balance tune: " << *problem << "\n"
            << "usage: tetherblade balance tune --levels A-B --curve FILE --out DIR [--seeds N] [--seed S]\n"
            << "           [--confirm-seeds N] [--check-seeds N] [--levels-out DIR] [--only L,L,...] "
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
            std::vector<std::pair<int, size_t>> owners; // (level, index in all[level])
            for (int level = o.first; level <= o.last; ++level) {
                if (!o.Tunes(level)) continue;
                const CurvePoint& t = curve.at(level);
                std::vector<Candidate>& cs = all[level];
                if (round == 2) {
                    std::stable_sort(cs.begin(), cs.end(), byScore);
                    for (size_t i = 0; i < std::min<size_t>(kFinalists, cs.size()); ++i) {
                        owners.push_back({level, i});
                        AddMeasureJobs(jobs, level, t, cs[i].text, 100001, o.confirmSeeds);
                    }
                    continue;
                }
                // (difficulty, share of strong enemies): the strong ones keep their health while
                // the others' grows with the level, so the share is searched as well.
                std::vector<std::pair<double, double>> ds;
                if (round == 0) {
                    // All strong where they are the easier enemies, none where the others are.
                    const double easier = level >= kStrongEasierFrom ? 1.0 : 0.0;
                    for (int i = 0; i < 6; ++i)
                        for (double strong : {easier, 0.5})
                            ds.push_back({-0.25 + 0.15 * i, strong});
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
                    owners.push_back({level, cs.size() - 1});
                    AddMeasureJobs(jobs, level, t, cs.back().text, 1, o.seeds);
                }
            }
            std::vector<std::vector<GameRow>> rows;
            if (!runner.Run(jobs, "round" + std::to_string(round + 1), rows)) return 3;
            for (size_t k = 0; k < owners.size(); ++k) {
                Candidate& c = all[owners[k].first][owners[k].second];
                const Measure m = ReadMeasure(rows, k * 3);
                // The last round's measure alone decides: the search's own games favour the lucky.
                c.measure = m;
                c.games = round == 2 ? o.confirmSeeds : o.seeds;
                c.score = Score(c.measure, curve.at(c.level));
            }
            if (round == 2) // only the measured again may be chosen
                for (auto& [level, cs] : all)
                    for (size_t i = kFinalists; i < cs.size(); ++i)
                        cs[i].score += 100.0;
        }
        // The closest per level, never the same layout as a neighbour: the level before as chosen
        // here, or (a level not tuned this time) its file in the levels folder, and so the level after.
        std::ofstream tune(fs::path(o.out) / "tune.csv");
        tune << "level,difficulty,layout_seed,expert,casual,novice,novice_attempts,score,chosen\n";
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
                     << Fixed(c.score, 3) << ',' << (i == pick ? 1 : 0) << '\n';
            }
            texts[level] = chosen[level].text;
        }
    }

    std::map<int, Measure> fresh;
    if (o.checkSeeds > 0 && !Check(o, curve, texts, runner, fresh)) return 3;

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
            if (fresh.count(level))
                notes.push_back("fresh sweep (" + std::to_string(o.checkSeeds) +
                                " new seeds a policy): " + MeasureText(fresh[level]));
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
             "within\n";
        for (const auto& [level, f] : fresh) {
            const CurvePoint& t = curve.at(level);
            const bool ok = Within(f, t);
            within += ok ? 1 : 0;
            m << level << ',' << t.kind << ',' << Fixed(t.expertWin, 3) << ',' << Fixed(t.casualWin, 3) << ','
              << Fixed(t.noviceAttempts, 1) << ',' << Fixed(f.expert, 3) << ',' << Fixed(f.casual, 3) << ','
              << Fixed(f.novice, 3) << ',' << f.noviceAttempts << ',' << (ok ? 1 : 0) << '\n';
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out << "tune: levels " << o.first << "-" << o.last << " in " << Fixed(seconds, 1) << " s";
    if (!fresh.empty())
        out << "; fresh sweep: " << within << " of " << fresh.size()
            << " levels within 10 points for expert and casual with the novice's median attempts <= 6";
    out << "; results in " << o.out << "\n";
    return 0;
}

} // namespace balance
