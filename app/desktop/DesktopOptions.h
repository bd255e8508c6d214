// The desktop program's options (see Desktop.h for the command line).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DesktopOptions {
    std::string scene = "boot";
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string log;
    std::string trace; // JSON lines of the script's dumps (as the headless runner writes them)
    bool developerMode = false;
    std::string screenshot; // write frame `frames` here and exit
    int64_t frames = 60;
    std::string script;
    double frameTime = 1.0 / 60.0; // fixed frame time of screenshot runs
    int width = 540, height = 960;
    bool stats = false;       // log draw calls, frame build time and frame rate once a second
    bool testPicture = false; // draw the built-in test picture instead of the scenes
};

struct DesktopOptionsParse {
    bool ok = false;
    std::string error;
    DesktopOptions options;
};

DesktopOptionsParse ParseDesktopOptions(const std::vector<std::string>& args);
