/*
 * Runs the game in-process and turns the two files it leaves into one value that tests can query.
 * RunAndRead keeps the raw texts, then splits them into log lines and parsed trace objects in file
 * order. Index and Count search the log, while FrameOf and Nth walk the trace.
 */
#include "tests/support/HeadlessRun.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/headless/HeadlessRunner.h"

namespace tests {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int HeadlessRun::Index(const std::string& line) const {
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i] == line) return static_cast<int>(i);
    return -1;
}

int HeadlessRun::Count(const std::string& line) const {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

int HeadlessRun::FrameOf(const std::string& line, int n) const {
    // n counts down only on a match, because && reaches n-- last; n = 1 passes over the first
    // match and returns the second.
    for (const nlohmann::json& j : trace)
        if (j["kind"] == "log" && j["line"] == line && n-- == 0) return j["frame"].get<int>();
    return -1;
}

nlohmann::json HeadlessRun::Nth(const std::string& kind, int n, const std::string& object) const {
    for (const nlohmann::json& j : trace) {
        if (j["kind"] != kind) continue;
        // The name compared is "object", or "type" where that key is absent; a line with neither
        // compares as empty and is skipped.
        if (!object.empty() && j.value("object", j.value("type", "")) != object) continue;
        if (n-- == 0) return j;
    }
    // A null value, which callers can tell from a match with is_null().
    return nlohmann::json();
}

HeadlessRun RunAndRead(const std::vector<std::string>& args, const std::string& logPath,
                       const std::string& tracePath) {
    std::ostringstream err;
    HeadlessRun run;
    run.code = RunHeadless(args, err);
    run.err = err.str();
    run.logText = ReadAll(logPath);
    run.traceText = ReadAll(tracePath);
    std::istringstream logLines(run.logText);
    for (std::string line; std::getline(logLines, line);)
        run.log.push_back(line);
    std::istringstream traceLines(run.traceText);
    // Parsing empty text would throw, so blank lines are passed over.
    for (std::string line; std::getline(traceLines, line);)
        if (!line.empty()) run.trace.push_back(nlohmann::json::parse(line));
    return run;
}

} // namespace tests
