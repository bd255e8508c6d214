// The command line of every way the game is started, parsed by one table with one set of rules:
// each option belongs to the modes listed for it; a value follows as the next word or after '='
// ("--seed 7", "--seed=7"); an option given twice, a missing or an empty value, an unknown option
// or one of another mode is refused (the entry points exit 2). The web build maps its page
// parameters onto the same options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/session/Session.h"

enum class RunMode : unsigned {
    Headless = 1u << 0, // tetherblade --headless
    Window = 1u << 1,   // tetherblade (the desktop window)
    Web = 1u << 2,      // the page's parameters
    Store = 1u << 3,    // tetherblade store ...
};

struct RunOptions {
    SessionOptions session;
    std::optional<double> frameTime; // seconds; a fixed frame time instead of the measured one
    // The window's.
    std::string screenshot; // write the last frame here and exit
    int width = 540, height = 960;
    bool stats = false;  // log draw calls, draw list and GL times once a second
    std::string quality; // "full", "low" or "auto" (empty: auto; a screenshot: no multisampling)
    // Playing a recording (app/session/Recording.h): its file, the frame to stop after, and
    // whether one from another build is refused.
    std::string replay;
    std::optional<int64_t> until;
    bool strict = false;
    // The words that are not options (store mode only: its command and arguments).
    std::vector<std::string> words;
};

struct RunOptionsParse {
    bool ok = false;
    std::string error;
    RunOptions options;
};

// args are the words after the program name ("--headless" is accepted and skipped in its mode).
RunOptionsParse ParseRunOptions(const std::vector<std::string>& args, RunMode mode);

// "" when url is a collector's address the telemetry client can reach (http://HOST:PORT, an
// optional path after it), else what is wrong with it.
std::string CheckTelemetryUrl(const std::string& url);
// The build's own collector (the TB_TELEMETRY_URL build option; empty: none): the window asks the
// player before it sends anything there.
const char* BuildTelemetryUrl();

// Every mode and every option, for --help and after a usage error.
std::string UsageText();
