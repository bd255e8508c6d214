/*
 * Reads the command line into Options, then generates, checks and writes one file for each level
 * from --from to --to. The target difficulty gives a level's knobs, options from the command line
 * replace them, and the rows that Generate lays out are compared with those of the level before.
 * The result is 0 when all files are written, 2 for a bad command line and 3 for a directory, size
 * or write failure. A failure ends the run at once and leaves the files already written in place.
 */
#include "app/levels/LevelsCommand.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/levels/LevelGenerator.h"
#include "app/levels/TargetDifficulty.h"

const char* const kLevelsUsage =
    "usage: tetherblade levels generate --from A --to B --seed S --out DIR\n"
    "           [--density X] [--lane-changes X] [--gate-quality X] [--diamond-share X] [--length N]\n"
    "           [--strong-share X]\n"
    "       knobs X in 0..1 replace what each level's target difficulty gives; N enemies 1..28";

namespace {

constexpr size_t kMaxFileBytes = 4096;

// std::stod stops at the first character it cannot use, so the count of used characters must equal
// the length: "0.5x" uses 3 of 4 and is refused. Empty text and numbers too large for a double
// make it throw, which also ends as false.
bool ParseNumber(const std::string& s, double& v) {
    try {
        size_t used = 0;
        v = std::stod(s, &used);
        return used == s.size();
    } catch (const std::exception&) {
        return false;
    }
}

// Zero in from and to stands for "not given", as Parse accepts only 1..999 there. A knob left
// empty keeps the value from the level's target difficulty.
struct Options {
    int from = 0, to = 0;
    uint64_t seed = 0;
    bool seedGiven = false;
    std::string out;
    std::optional<double> density, laneChanges, gateQuality, diamondShare, strongShare;
    std::optional<int> length;
};

// Returns the message for the first problem found, or nullopt when there is none. After the first
// word, the words are read as pairs of option and value, and a repeated option overwrites the
// earlier one.
std::optional<std::string> Parse(const std::vector<std::string>& args, Options& o) {
    if (args.empty() || args[0] != "generate") return "say generate";
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) return a + " needs a value";
        const std::string& v = args[++i];
        // Handled before the number check below, because its value is a path.
        if (a == "--out") {
            o.out = v;
            continue;
        }
        double x = 0.0;
        if (!ParseNumber(v, x)) return a + " needs a number, got " + v;
        auto unit = [&](std::optional<double>& knob) -> std::optional<std::string> {
            if (x < 0.0 || x > 1.0) return a + " must be within 0..1";
            knob = x;
            return std::nullopt;
        };
        std::optional<std::string> problem;
        if (a == "--from" || a == "--to") {
            if (x != static_cast<int>(x) || x < 1 || x > 999) return a + " needs a level 1..999";
            (a == "--from" ? o.from : o.to) = static_cast<int>(x);
        } else if (a == "--seed") {
            // Going to an integer and back exposes a fraction: 1.5 becomes 1, which differs, and
            // is refused.
            if (x < 0 || x != static_cast<double>(static_cast<uint64_t>(x)))
                return "--seed needs a number 0 or more";
            o.seed = static_cast<uint64_t>(x);
            o.seedGiven = true;
        } else if (a == "--density") {
            problem = unit(o.density);
        } else if (a == "--lane-changes") {
            problem = unit(o.laneChanges);
        } else if (a == "--gate-quality") {
            problem = unit(o.gateQuality);
        } else if (a == "--diamond-share") {
            problem = unit(o.diamondShare);
        } else if (a == "--strong-share") {
            problem = unit(o.strongShare);
        } else if (a == "--length") {
            if (x != static_cast<int>(x) || x < 1 || x > 28) return "--length needs 1..28 enemies";
            o.length = static_cast<int>(x);
        } else {
            return "unknown option " + a;
        }
        if (problem) return problem;
    }
    if (o.from == 0 || o.to == 0) return "--from and --to are needed";
    if (o.to < o.from) return "--to must not be below --from";
    if (o.from <= 15) return "levels 1-15 are authored: --from must be 16 or more";
    if (!o.seedGiven) return "--seed is needed";
    if (o.out.empty()) return "--out DIR is needed";
    return std::nullopt;
}

} // namespace

int RunLevels(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    if (const auto problem = Parse(args, o)) {
        err << "tetherblade levels: " << *problem << "\n" << kLevelsUsage << "\n";
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(o.out, ec);
    if (!std::filesystem::is_directory(o.out, ec)) {
        err << "tetherblade levels: cannot create " << o.out << "\n";
        return 3;
    }
    // Starts without rows, while Generate gives at least the opening gate pair, so the first level
    // of a run never counts as a repeat.
    levels::Layout previous;
    for (int level = o.from; level <= o.to; ++level) {
        const double difficulty = levels::TargetDifficulty(level);
        levels::Knobs k = levels::KnobsFor(difficulty);
        if (o.density) k.density = *o.density;
        if (o.laneChanges) k.laneChanges = *o.laneChanges;
        if (o.gateQuality) k.gateQuality = *o.gateQuality;
        if (o.diamondShare) k.diamondShare = *o.diamondShare;
        if (o.strongShare) k.strongShare = *o.strongShare;
        if (o.length) k.length = *o.length;
        // Each level starts from the same given seed, and Generate mixes the level number into it.
        // Redrawing raises only this copy, so one level's retries do not shift the seed of the
        // next.
        uint64_t layoutSeed = o.seed;
        levels::Layout layout = levels::Generate(level, k, layoutSeed);
        // No two levels in a row alike: draw again until this one differs from the one before.
        for (int tries = 0; layout.rows == previous.rows && tries < 100; ++tries)
            layout = levels::Generate(level, k, ++layoutSeed + 0x5157u);
        char target[32];
        std::snprintf(target, sizeof target, "%.2f", difficulty);
        const std::string text = levels::LevelFileText(
            layout, {std::string("target difficulty ") + target + " (" +
                         levels::KindName(levels::KindOf(level)) + "), seed " + std::to_string(layoutSeed),
                     "knobs: " + levels::KnobsText(k)});
        // Tested before the file is opened, so nothing is written for a level that is too long.
        if (text.size() > kMaxFileBytes) {
            err << "tetherblade levels: level " << level << " would take " << text.size()
                << " bytes, more than " << kMaxFileBytes << "\n";
            return 3;
        }
        const auto path = std::filesystem::path(o.out) / levels::LevelFileName(level);
        // Binary mode keeps each newline a single byte, so the file is as long as the text
        // measured above.
        std::ofstream file(path, std::ios::binary);
        file << text;
        // Closing flushes what is still buffered, so the test below also catches a write that
        // fails late.
        file.close();
        if (!file) {
            err << "tetherblade levels: cannot write " << path.string() << "\n";
            return 3;
        }
        previous = layout;
    }
    out << (o.to - o.from + 1) << " levels written to " << o.out << "\n";
    return 0;
}
