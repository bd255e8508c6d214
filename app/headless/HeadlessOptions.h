// The options of "tetherblade --headless": which scene, how many frames of which length, the
// random seed, where the store lives, the script, and the log and trace files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct HeadlessOptions {
    std::string scene = "boot";
    std::optional<int64_t> frames;
    double frameTime = 1.0 / 60.0;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string script;
    std::string log;
    std::string trace;
    bool developerMode = false;
};

struct HeadlessOptionsParse {
    bool ok = false;
    std::string error;
    HeadlessOptions options;
};

// args are the words after the program name; "--headless" itself is accepted and skipped.
HeadlessOptionsParse ParseHeadlessOptions(const std::vector<std::string>& args);

extern const char* const kHeadlessUsage;
