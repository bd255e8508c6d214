// Parsing of the desktop program's options.
#include "app/desktop/DesktopOptions.h"

#include <charconv>
#include <cstdlib>

namespace {

// Succeeds only when the whole string is one number that fits T. from_chars stops at the first
// character it cannot use, so "60" passes while "60fps" ends early and fails, as do an empty
// string and a leading space or plus sign.
template <class T> bool ParseNumber(const std::string& s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

} // namespace

// Walks the words once, left to right, and returns at the first bad one with ok still false and
// error set. A repeated option overwrites its earlier value.
DesktopOptionsParse ParseDesktopOptions(const std::vector<std::string>& args) {
    DesktopOptionsParse r;
    DesktopOptions& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word as the option's value, even when it starts with dashes, and moves i
        // past it. The reference a still names the option afterwards.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--dev") {
            o.developerMode = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--test-picture") {
            o.testPicture = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--log") {
            if (!value(o.log)) return r;
        } else if (a == "--trace") {
            if (!value(o.trace)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--script") {
            if (!value(o.script)) return r;
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (!value(v)) return r;
            // s is unsigned, so from_chars takes no minus sign and "-1" is refused.
            if (!ParseNumber(v, s)) {
                r.error = "--seed: not a number: " + v;
                return r;
            }
            o.seed = s;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            if (!ParseNumber(v, o.frames) || o.frames < 1) {
                r.error = "--frames: expected a count of at least 1, got " + v;
                return r;
            }
        } else if (a == "--dt") {
            if (!value(v)) return r;
            char* end = nullptr;
            o.frameTime = std::strtod(v.c_str(), &end);
            // strtod leaves end at the first unread character, so "0.02s" is refused at the s.
            // Empty text converts to 0 and fails the positive check.
            if (!end || *end || o.frameTime <= 0.0) {
                r.error = "--dt: expected a positive number of seconds, got " + v;
                return r;
            }
        } else if (a == "--size") {
            if (!value(v)) return r;
            // "540x960" splits at index 3 into "540" and "960". With "540x960x2" the second part
            // is "960x2", which ParseNumber refuses.
            auto x = v.find('x');
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
                !ParseNumber(v.substr(x + 1), o.height) || o.width < 16 || o.height < 16) {
                r.error = "--size: expected WIDTHxHEIGHT, got " + v;
                return r;
            }
        } else {
            r.error = "unknown option " + a;
            return r;
        }
    }
    // Reached only when every word was accepted, so ok vouches for the whole command line.
    r.ok = true;
    return r;
}
