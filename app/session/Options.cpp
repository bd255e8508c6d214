/*
 * Turns the words of a command line into RunOptions by looking each option up in one table,
 * kOptions, whose rows give its name, placeholder, modes, help text and handler. ParseRunOptions
 * splits a word into name and value, refuses what the mode does not take or what comes twice, and
 * hands the value to the row's handler, which stores it or returns a message. Rules between
 * options are checked after the last word, when all are known. UsageText prints the same table, so
 * the option list in the help follows the parser.
 */
#include "app/session/Options.h"

#include "app/session/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <set>

namespace {

// RunMode values are single bits, so a row's modes can be combined with | and tested with &.
constexpr unsigned kHeadless = static_cast<unsigned>(RunMode::Headless);
constexpr unsigned kWindow = static_cast<unsigned>(RunMode::Window);
constexpr unsigned kWeb = static_cast<unsigned>(RunMode::Web);
constexpr unsigned kStore = static_cast<unsigned>(RunMode::Store);
constexpr unsigned kRuns = kHeadless | kWindow;

// from_chars stops at the first character that does not belong to the number, so the end is
// compared too: "7x" stops at the x and is refused. A number too large for T comes back as an
// error, and a minus sign is refused when T is unsigned.
template <class T> bool ParseWhole(const std::string& text, T& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Chosen over the template for a double, since a plain function wins when both match exactly.
bool ParseWhole(const std::string& text, double& value) {
    return ParseDecimal(text, value);
}

// Each handler stores its value and returns "" or what is wrong with it.
using Apply = std::string (*)(RunOptions&, const std::string&);

// value decides more than the help text: ParseRunOptions takes a value for the option exactly when
// this is not null.
struct OptionRow {
    const char* name;
    const char* value; // the value's placeholder; null for a switch
    unsigned modes;
    const char* help;
    Apply apply;
};

// The name ends up as a file name under assets/scenes, so a path separator, which would lead into
// another directory, is refused. Whether the scene exists is not checked here.
std::string Scene(RunOptions& o, const std::string& v) {
    if (v.find('/') != std::string::npos || v.find('\\') != std::string::npos)
        return "--scene takes a scene name (assets/scenes/NAME.json), got \"" + v + "\"";
    o.session.scene = v;
    return "";
}

std::string Frames(RunOptions& o, const std::string& v) {
    int64_t frames = 0;
    if (!ParseWhole(v, frames) || frames < 0)
        return "--frames takes a whole number of frames (0 or more), got \"" + v + "\"";
    o.session.frames = frames;
    return "";
}

// The clock keeps frame times as floats: a value a float cannot hold above 0 would stop it.
std::string FrameTime(RunOptions& o, const std::string& v) {
    double dt = 0.0;
    if (!ParseWhole(v, dt) || !std::isfinite(dt) || dt <= 0.0)
        return "--dt takes a frame time in seconds above 0, got \"" + v + "\"";
    // Compared as doubles, before any narrowing. min() is the smallest normal float, so the still
    // smaller subnormal values are refused too.
    if (dt < std::numeric_limits<float>::min() || dt > std::numeric_limits<float>::max())
        return "--dt " + v + " is out of a frame time's range (about 1.2e-38 to 3.4e38 seconds)";
    o.frameTime = dt;
    return "";
}

std::string Seed(RunOptions& o, const std::string& v) {
    uint64_t seed = 0;
    if (!ParseWhole(v, seed))
        return "--seed takes a whole number from 0 to 18446744073709551615, got \"" + v + "\"";
    o.session.seed = seed;
    return "";
}

std::string Until(RunOptions& o, const std::string& v) {
    int64_t frame = 0;
    if (!ParseWhole(v, frame) || frame < 1)
        return "--until takes a frame number (1 or more), got \"" + v + "\"";
    o.until = frame;
    return "";
}

// For "540x960" the x is at 3, which gives "540" and "960". A missing side is an empty text and a
// second x leaves something like "960x2" for the height; ParseWhole refuses both. The numbers go
// straight into the options, so after an error width or height may already have changed.
std::string Size(RunOptions& o, const std::string& v) {
    const size_t x = v.find('x');
    if (x == std::string::npos || !ParseWhole(v.substr(0, x), o.width) ||
        !ParseWhole(v.substr(x + 1), o.height) || o.width < 16 || o.height < 16 || o.width > 16384 ||
        o.height > 16384)
        return "--size takes WIDTHxHEIGHT in pixels (16 to 16384 each), got \"" + v + "\"";
    return "";
}

// Serves both telemetry options, which differ in whether the operator has consented.
// CheckTelemetryUrl leaves the option's name out of its message, so it is put in front here. An
// address already stored means the other option was given, as ParseRunOptions refuses the same one
// twice before it gets here.
std::string Telemetry(RunOptions& o, const std::string& v, bool operatorConsent) {
    const char* name = operatorConsent ? "--telemetry" : "--telemetry-ask";
    if (std::string error = CheckTelemetryUrl(v); !error.empty()) return std::string(name) + " " + error;
    if (!o.session.telemetryUrl.empty()) return "--telemetry and --telemetry-ask are one or the other";
    o.session.telemetryUrl = v;
    o.session.telemetryOperatorConsent = operatorConsent;
    return "";
}

std::string Quality(RunOptions& o, const std::string& v) {
    if (v != "auto" && v != "full" && v != "low")
        return "--quality takes auto, full or low, got \"" + v + "\"";
    o.quality = v;
    return "";
}

// The order of the rows is their order in the help. A switch has a null placeholder and its
// handler ignores the empty value it gets. An option that would clash with what a recording brings
// must also be named in the --replay check at the end of ParseRunOptions; the table has no field
// for that.
const OptionRow kOptions[] = {
    {"--scene", "NAME", kRuns | kWeb, "first scene: assets/scenes/NAME.json (default boot)", Scene},
    {"--frames", "N", kRuns, "stop after frame N (frame 1 is the first); --screenshot: the frame shot (60)",
     Frames},
    {"--dt", "S", kRuns, "fixed frame time in seconds (headless default 1/60; the window measures it)",
     FrameTime},
    {"--seed", "N", kRuns | kWeb, "seed of the random generator (headless default 0; else the clock)", Seed},
    {"--data-dir", "DIR", kRuns | kStore,
     "where the key-value store lives (default: the user's data directory)",
     [](RunOptions& o, const std::string& v) { return o.session.dataDir = v, std::string(); }},
    {"--script", "FILE", kRuns, "scripted input (below)",
     [](RunOptions& o, const std::string& v) { return o.session.scriptPath = v, std::string(); }},
    {"--log", "FILE", kRuns, "the debug log, one line per message, exactly as written",
     [](RunOptions& o, const std::string& v) { return o.session.logPath = v, std::string(); }},
    {"--trace", "FILE", kRuns | kWeb,
     "JSON lines {\"frame\":F,\"kind\":K,...}: log dump store analytics haptic sfx...",
     [](RunOptions& o, const std::string& v) { return o.session.tracePath = v, std::string(); }},
    {"--record", "FILE", kRuns, "write the whole run's recording (replay it with --replay)",
     [](RunOptions& o, const std::string& v) { return o.session.recordPath = v, std::string(); }},
    {"--telemetry", "URL", kRuns,
     "send play data to the collector at URL (http://HOST:PORT); consent for this run",
     [](RunOptions& o, const std::string& v) { return Telemetry(o, v, true); }},
    {"--telemetry-ask", "URL", kRuns, "the collector at URL as a build's own: the player is asked first",
     [](RunOptions& o, const std::string& v) { return Telemetry(o, v, false); }},
    {"--replay", "FILE", kRuns,
     "play a recording with its own scene, seed, store and frame times (window: Space pauses, Right steps)",
     [](RunOptions& o, const std::string& v) { return o.replay = v, std::string(); }},
    {"--until", "FRAME", kRuns, "--replay: stop after frame FRAME (the window holds it)", Until},
    {"--strict", nullptr, kRuns, "--replay: refuse a recording made by another build",
     [](RunOptions& o, const std::string&) { return o.strict = true, std::string(); }},
    {"--dev", nullptr, kRuns | kWeb, "developer mode: debug keys and the developer menu",
     [](RunOptions& o, const std::string&) { return o.session.developerMode = true, std::string(); }},
    {"--screenshot", "FILE", kWindow, "write frame --frames (or the last one) to a PNG file and exit",
     [](RunOptions& o, const std::string& v) { return o.screenshot = v, std::string(); }},
    {"--size", "WxH", kWindow, "window size in pixels (default 540x960)", Size},
    {"--stats", nullptr, kWindow, "log the frame rate, draw calls and draw times once a second",
     [](RunOptions& o, const std::string&) { return o.stats = true, std::string(); }},
    {"--quality", "Q", kWindow, "drawing quality: auto (follows the frame times), full or low", Quality},
};

const OptionRow* Find(const std::string& name) {
    for (const OptionRow& row : kOptions)
        if (name == row.name) return &row;
    return nullptr;
}

std::string ModeName(RunMode mode) {
    switch (mode) {
    case RunMode::Headless:
        return "--headless";
    case RunMode::Window:
        return "the window";
    case RunMode::Web:
        return "the web page";
    case RunMode::Store:
        return "store";
    }
    return "";
}

} // namespace

std::string CheckTelemetryUrl(const std::string& url) {
    const std::string scheme = "http://";
    if (!url.starts_with(scheme) || url.size() == scheme.size())
        return "takes the collector's address as http://HOST:PORT, got \"" + url + "\"";
    // Without the cast, bytes above 0x7f would be negative where char is signed and would count as
    // control characters.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f)
            return "takes an address without spaces or control characters, got \"" + url + "\"";
    return "";
}

const char* BuildTelemetryUrl() {
#ifdef TB_TELEMETRY_URL
    return TB_TELEMETRY_URL;
#else
    return "";
#endif
}

RunOptionsParse ParseRunOptions(const std::vector<std::string>& args, RunMode mode) {
    RunOptionsParse result;
    std::set<std::string> seen;
    // The result goes back with whatever options were stored before the error, so a caller must
    // look at ok first.
    auto fail = [&](std::string message) {
        result.ok = false;
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (!word.starts_with("--")) {
            if (mode != RunMode::Store) return fail("unexpected word \"" + word + "\"");
            result.options.words.push_back(word);
            continue;
        }
        // "--seed=7" has its = at 6, which gives the name "--seed" and later the value "7".
        // Without a =, equals is npos and substr takes the whole word.
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        // --headless has no row in the table because it picks the mode itself. With a value, or in
        // the window or web mode, it falls through and is reported as unknown.
        if (name == "--headless" && mode == RunMode::Headless && equals == std::string::npos) {
            if (!seen.insert(name).second) return fail(name + " given twice");
            continue;
        }
        const OptionRow* row = Find(name);
        // A store value may itself start with "--": only the store's own options are options there.
        if (mode == RunMode::Store && (!row || !(row->modes & kStore))) {
            result.options.words.push_back(word);
            continue;
        }
        if (!row) return fail("unknown option \"" + name + "\"");
        if (!(row->modes & static_cast<unsigned>(mode)))
            return fail(name + " is not an option of " + ModeName(mode));
        // Checked before the handler runs, so each row's handler is called at most once in a
        // parse.
        if (!seen.insert(name).second) return fail(name + " given twice");
        std::string value;
        if (!row->value) {
            if (equals != std::string::npos) return fail(name + " takes no value");
        } else if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else {
            // The next word is the value whatever it looks like: "--log --dev" names a file
            // "--dev" and does not turn on developer mode.
            if (i + 1 >= args.size()) return fail(name + " needs a value");
            value = args[++i];
        }
        // Catches both "--seed=" and an empty next word. The replay check below needs this, since
        // an empty name there means that no recording was asked for.
        if (row->value && value.empty()) return fail(name + " needs a non-empty value");
        if (std::string error = row->apply(result.options, value); !error.empty()) return fail(error);
    }
    // A recording brings its own scene, seed, frame times and input.
    const RunOptions& o = result.options;
    if (o.replay.empty()) {
        if (o.until) return fail("--until is an option of --replay");
        if (o.strict) return fail("--strict is an option of --replay");
    } else {
        // seen is asked rather than the stored values, so an option given with its default value
        // is refused as well.
        for (const char* own : {"--scene", "--seed", "--dt", "--frames", "--script", "--dev"})
            if (seen.count(own))
                return fail(std::string(own) + " is not taken with --replay: the recording brings its own");
        if (seen.count("--screenshot")) return fail("--screenshot is not taken with --replay");
    }
    result.ok = true;
    return result;
}

std::string UsageText() {
    std::string text =
        "usage: tetherblade [options]                play in a window\n"
        "       tetherblade --headless [options]     no window, GPU or audio device; fixed frame time\n"
        "       tetherblade store list|get KEY|set KEY int|float|string VALUE|clear [--data-dir DIR]\n"
        "       tetherblade validate [DIR]           check every asset file\n"
        "       tetherblade collect --listen HOST:PORT --db FILE   the telemetry collector (collect --help)\n"
        "       tetherblade --help | --version       this text | the version and build id\n"
        "options (h: --headless, w: the window):\n";
    for (const OptionRow& row : kOptions) {
        if (!(row.modes & kRuns)) continue;
        std::string left = std::string("  ") + row.name + (row.value ? std::string(" ") + row.value : "");
        // The left column is 20 wide, or one space more than its text when that is longer: "
        // --frames N" (12) is filled up to 20, "  --telemetry-ask URL" (21) becomes 22.
        left.resize(std::max<size_t>(left.size() + 1, 20), ' ');
        const std::string modes =
            std::string(row.modes & kHeadless ? "h" : " ") + (row.modes & kWindow ? "w" : " ");
        text += left + modes + "  " + row.help + "\n";
    }
    text +=
        "script lines (--script FILE): FRAME COMMAND ARGS, '#' starts a comment; at the start of that "
        "frame:\n"
        "  down X Y | move X Y   the first finger (and left mouse button) at X, Y in 0..1 (0,0 top left)\n"
        "  up                    it lifts\n"
        "  key K                 key K is pressed (a letter in either case, a digit, Escape, Space, "
        "F1..F12,\n"
        "                        Return, Tab, Backspace, Delete, Left, Right, Up, Down)\n"
        "  focus lost|gained     the window or page loses / regains focus (a loss cancels a held finger)\n"
        "  press TYPE.OP         taps the control bound to operation OP of component type TYPE\n"
        "  dump NAME             trace line of the first active component of type NAME, or the object NAME\n"
        "  store                 trace line of every key of the key-value store\n"
        "  quit                  stop after this frame\n"
        "exit codes: 0 done, 1 bad authored data, 2 bad command line or script, 3 a scripted action failed,\n"
        "            4 the log or the trace could not be written";
    return text;
}
