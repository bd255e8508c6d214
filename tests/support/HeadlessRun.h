// One headless run of the game for scenario tests: runs the runner in-process with the given
// arguments and reads back the log and trace files it wrote, line by line.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tests {

std::string ReadAll(const std::string& path);

struct HeadlessRun {
    int code = -1;
    std::string err;
    std::string logText;
    std::string traceText;
    std::vector<std::string> log;
    std::vector<nlohmann::json> trace;

    // Index of the first log line equal to line; -1 when there is none.
    int Index(const std::string& line) const;
    bool Logged(const std::string& line) const { return Index(line) >= 0; }
    int Count(const std::string& line) const;
    // The frame of the n-th traced log line equal to line; -1 when there is none.
    int FrameOf(const std::string& line, int n = 0) const;
    // The n-th trace line of a kind; with object, only dumps of that object or component type.
    nlohmann::json Nth(const std::string& kind, int n, const std::string& object = "") const;
};

// Runs RunHeadless(args) and reads logPath and tracePath (which args must name).
HeadlessRun RunAndRead(const std::vector<std::string>& args, const std::string& logPath,
                       const std::string& tracePath);

} // namespace tests
