// The analytics sinks: each event goes to the trace and, with a data directory, as one JSON line to
// its analytics log; a replaced sink receives its service's events alone; the log is rotated at its
// size limit, keeping two files of whole lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Trace.h"
#include "tests/engine/store/TempDirectory.h"

namespace {

using Json = nlohmann::json;

TEST(AnalyticsTest, EventsGoToTheTraceAndTheLogFile) {
    engine::EngineScope scope;
    engine::testing::TempDirectory dir;
    std::vector<std::string> lines;
    engine::Trace::SetCapture(&lines);
    engine::Analytics::SetLogDirectory(dir.path());
    engine::Analytics::Send("standard", "level_fail", Json::array({"7"}));
    engine::Analytics::Send("social", "activate_app", Json::array());
    engine::Trace::SetCapture(nullptr);
    engine::Analytics::Reset(); // closes the log before it is read

    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  R"({"frame":0,"kind":"analytics","args":["7"],"event":"level_fail","service":"standard"})",
                  R"({"frame":0,"kind":"analytics","args":[],"event":"activate_app","service":"social"})"}));
    std::ifstream in(dir / "analytics.log");
    std::vector<Json> logged;
    for (std::string line; std::getline(in, line);)
        logged.push_back(Json::parse(line));
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], (Json{{"service", "standard"}, {"event", "level_fail"}, {"args", {"7"}}}));
    EXPECT_EQ(logged[1]["service"], "social");
}

class CountingSink : public engine::AnalyticsSink {
public:
    void Send(std::string_view, std::string_view event, const Json&) override { events.emplace_back(event); }
    std::vector<std::string> events;
};

TEST(AnalyticsTest, OneSinkPerService) {
    engine::EngineScope scope;
    CountingSink sink;
    engine::Analytics::SetSink("gameanalytics", &sink);
    engine::Analytics::Send("gameanalytics", "progression");
    engine::Analytics::Send("standard", "game_start");
    engine::Analytics::SetSink("gameanalytics", nullptr);
    engine::Analytics::Send("gameanalytics", "initialize");
    EXPECT_EQ(sink.events, std::vector<std::string>{"progression"});
}

TEST(AnalyticsTest, TheLogIsRotatedAtItsLimitAndTwoFilesAreKept) {
    engine::testing::TempDirectory dir;
    engine::Analytics::Reset();
    engine::Analytics::SetLogDirectory(dir.path());
    const std::string filler(10000, 'x');
    const int events = static_cast<int>(3 * engine::Analytics::kRotateBytes / 10000);
    for (int i = 0; i < events; ++i)
        engine::Analytics::Send("standard", "filler", Json::array({i, filler}));
    engine::Analytics::Reset();

    int newest = -1;
    int count = 0;
    for (const std::string name : {"analytics.log.1", "analytics.log"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::filesystem::exists(dir / name));
        EXPECT_LE(std::filesystem::file_size(dir / name),
                  static_cast<uintmax_t>(engine::Analytics::kRotateBytes));
        std::ifstream in(dir / name);
        for (std::string line; std::getline(in, line); ++count) {
            const int index = Json::parse(line)["args"][0];
            if (newest < 0) newest = index - 1; // where the older file begins
            EXPECT_EQ(index, newest + 1);       // whole lines, in order, none lost between the two files
            newest = index;
        }
    }
    EXPECT_EQ(newest, events - 1);
    EXPECT_GT(count, 0);
    EXPECT_LT(count, events); // the oldest went with the first rotation
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

} // namespace
