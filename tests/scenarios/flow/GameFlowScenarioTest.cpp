// The game scene through the headless runner: the first frame starts a game at once (the logged
// state sequence of one StartGameInstantly(false) from INITIALIZED), the first press of the game is
// reported to game analytics once, and nothing is stored by merely playing.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless/HeadlessRunner.h"
#include "tests/engine/store/TempDirectory.h"

namespace {

using Json = nlohmann::json;

// A file that cannot be opened gives an empty list rather than an error, so a missing log shows up
// only in the checks made on its lines.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class GameFlowScenarioTest : public ::testing::Test {
protected:
    // Replaces log_ but appends to trace_, so a test that runs twice must clear trace_ in between.
    // Both runs of one fixture use the same data directory and overwrite no paths but their own.
    int Run() {
        std::ostringstream err;
        const int code =
            RunHeadless({"--headless", "--scene", "game", "--seed", "7", "--data-dir", dir_ / "data",
                         "--script", std::string(TB_SOURCE_DIR) + "/tests/scenarios/flow/first_touch.script",
                         "--log", dir_ / "log.txt", "--trace", dir_ / "trace.jsonl"},
                        err);
        // An EXPECT, so the log and trace are still read after a message on the error stream.
        EXPECT_EQ(err.str(), "");
        log_ = ReadLines(dir_ / "log.txt");
        for (const std::string& line : ReadLines(dir_ / "trace.jsonl"))
            trace_.push_back(Json::parse(line));
        return code;
    }
    engine::testing::TempDirectory dir_;
    std::vector<std::string> log_;
    std::vector<Json> trace_;
};

TEST_F(GameFlowScenarioTest, FirstFrameStartsAGameAndTheFirstPressIsReportedOnce) {
    ASSERT_EQ(Run(), 0);

    std::vector<std::string> motorLines;
    for (const std::string& line : log_)
        if (line.find("GameMotor.") != std::string::npos) motorLines.push_back(line);
    const std::vector<std::string> expected = {
        "<color='white'>GameMotor.SetState</color>: INITIALIZED",
        "<color='cyan'>GameMotor.StartGameInstantly</color>",
        "<color='cyan'>GameMotor.PrepareNewGame</color>",
        "<color='white'>GameMotor.SetState</color>: PREPARING_NEW_GAME",
        "<color='white'>GameMotor.SetState</color>: READY_TO_RUN",
        "<color='cyan'>GameMotor.StartGame</color>",
        "<color='white'>GameMotor.SetState</color>: STARTING_TO_RUN",
        "<color='white'>GameMotor.SetState</color>: PLAYING",
    };
    // This has to be an ASSERT: with fewer lines, begin() + expected.size() below would run past
    // the end. Only the leading lines are compared, so later motor lines are allowed.
    ASSERT_GE(motorLines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(motorLines.begin(), motorLines.begin() + expected.size()), expected);

    int progressionStarts = 0;
    bool storeListed = false;
    for (const Json& t : trace_) {
        // The kind is tested first because operator[] on a const Json requires the key to exist,
        // and && stops before the analytics keys are read from another kind of line.
        if (t["kind"] == "analytics" && t["service"] == "gameanalytics" && t["event"] == "progression" &&
            t["args"] == Json::array({"start", "1"})) {
            ++progressionStarts;
            EXPECT_EQ(t["frame"], 3);
        }
        if (t["kind"] == "store") {
            // Without this flag the diamond check would also pass on a trace that has no store
            // line at all.
            storeListed = true;
            for (const Json& e : t["entries"])
                EXPECT_NE(e["key"], "diamond") << "no outcome, so the diamond total is never written";
        }
    }
    EXPECT_EQ(progressionStarts, 1);
    EXPECT_TRUE(storeListed);
}

TEST_F(GameFlowScenarioTest, SameSeedAndScriptGiveTheSameTrace) {
    ASSERT_EQ(Run(), 0);
    // A copy, since the second Run() refills trace_. Without the clear, trace_ would hold both
    // runs and could not equal the first.
    const std::vector<Json> first = trace_;
    trace_.clear();
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(first, trace_);
}

} // namespace
