// The analytics sinks: each event goes to the trace and, with a data directory, as one JSON line to
// its analytics log; a replaced sink receives its service's events alone.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/platform/headless/Trace.h"
#include "tests/engine/store/TempDirectory.h"

namespace {

using Json = nlohmann::json;

TEST(AnalyticsTest, EventsGoToTheTraceAndTheLogFile) {
    engine::testing::TempDirectory dir;
    std::vector<std::string> lines;
    engine::Trace::SetCapture(&lines);
    engine::Analytics::Reset();
    engine::Analytics::SetLogDirectory(dir.path());
    engine::Analytics::Send("standard", "level_fail", Json::array({"7"}));
    engine::Analytics::Send("social", "activate_app", Json::array());
    engine::Trace::SetCapture(nullptr);
    engine::Analytics::Reset();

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
    CountingSink sink;
    engine::Analytics::Reset();
    engine::Analytics::SetSink("gameanalytics", &sink);
    engine::Analytics::Send("gameanalytics", "progression");
    engine::Analytics::Send("standard", "game_start");
    engine::Analytics::SetSink("gameanalytics", nullptr);
    engine::Analytics::Send("gameanalytics", "initialize");
    EXPECT_EQ(sink.events, std::vector<std::string>{"progression"});
    engine::Analytics::Reset();
}

} // namespace
