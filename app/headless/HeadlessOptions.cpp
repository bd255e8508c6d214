/*
 * Reads the headless command line strictly: each option may appear once, and a value must be
 * present, non-empty and valid in full. Parsing stops at the first fault and returns its message
 * with ok false. Frames and seed stay unset unless given, so a caller can tell an absent option
 * from a zero.
 */
#include "app/headless/HeadlessOptions.h"

#include <charconv>
#include <cmath>
#include <set>

const char* const kHeadlessUsage =
    "usage: tetherblade --headless [--scene NAME] [--frames N] [--dt S] [--seed N] [--data-dir DIR]\n"
    "                              [--script FILE] [--log FILE] [--trace FILE] [--dev]\n"
    "       tetherblade store list|get KEY|set KEY int|float|string VALUE|clear [--data-dir DIR]\n"
    "       tetherblade validate [DIR]";

namespace {

// Trailing characters fail the parse, so "10.5" is refused for an integer: from_chars stops at the
// point. Values too large for T fail through ec.
template <class T> bool ParseWhole(const std::string& text, T& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

} // namespace

HeadlessOptionsParse ParseHeadlessOptions(const std::vector<std::string>& args) {
    HeadlessOptionsParse result;
    HeadlessOptions& o = result.options;
    std::set<std::string> seen;
    // Returns a copy of result, so each check can report and leave in one statement. Options read
    // before the fault are still in it.
    auto fail = [&](std::string message) {
        result.ok = false;
        result.error = std::move(message);
        return result;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--headless" || option == "--dev") {
            if (!seen.insert(option).second) return fail(option + " given twice");
            if (option == "--dev") o.developerMode = true;
            continue;
        }
        // Checked before a value is taken, so a misspelt last word is reported as unknown, not as
        // lacking a value. A new valued option needs an entry here and a branch below; with only
        // the entry, its value would be dropped silently.
        static const std::set<std::string> kValued = {"--scene",    "--frames", "--dt",  "--seed",
                                                      "--data-dir", "--script", "--log", "--trace"};
        if (!kValued.count(option)) return fail("unknown option \"" + option + "\"");
        if (!seen.insert(option).second) return fail(option + " given twice");
        if (i + 1 >= args.size()) return fail(option + " needs a value");
        // The next word is the value whatever it looks like: "--log --dev" sets the log to "--dev"
        // and leaves developer mode off.
        const std::string& value = args[++i];
        if (value.empty()) return fail(option + " needs a non-empty value");

        if (option == "--scene") {
            // Both kinds of slash are refused on every platform, so the name cannot carry a path.
            if (value.find('/') != std::string::npos || value.find('\\') != std::string::npos)
                return fail("--scene takes a scene name (assets/scenes/NAME.json), got \"" + value + "\"");
            o.scene = value;
        } else if (option == "--frames") {
            int64_t frames = 0;
            if (!ParseWhole(value, frames) || frames < 0)
                return fail("--frames takes a whole number of frames (0 or more), got \"" + value + "\"");
            o.frames = frames;
        } else if (option == "--dt") {
            double dt = 0.0;
            // from_chars also reads "inf" and "nan" as doubles, hence the isfinite check beside
            // the sign check.
            if (!ParseWhole(value, dt) || !std::isfinite(dt) || dt <= 0.0)
                return fail("--dt takes a frame time in seconds above 0, got \"" + value + "\"");
            o.frameTime = dt;
        } else if (option == "--seed") {
            uint64_t seed = 0;
            // The unsigned type sets the range: "-1" fails on its sign and 18446744073709551616
            // overflows.
            if (!ParseWhole(value, seed))
                return fail("--seed takes a whole number from 0 to 18446744073709551615, got \"" + value +
                            "\"");
            o.seed = seed;
        } else if (option == "--data-dir") {
            o.dataDir = value;
        } else if (option == "--script") {
            o.script = value;
        } else if (option == "--log") {
            o.log = value;
        } else if (option == "--trace") {
            o.trace = value;
        }
    }
    result.ok = true;
    return result;
}
