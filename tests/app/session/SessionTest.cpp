// The run session: the script's focus and key commands act as the platforms' reports would, and a
// session driven in-process (as the balancing bot drives it) runs the same game every time, one
// session after another in one process.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/session/Session.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoading.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/HeadlessRun.h"

namespace {

using Json = nlohmann::json;

class SessionTest : public ::testing::Test {
protected:
    tests::HeadlessRun Run(const std::string& scene, const std::string& script, bool dev = false) {
        const std::string tag = std::to_string(runs_++);
        const std::string scriptPath = dir_ / (tag + ".script");
        const std::string log = dir_ / (tag + ".log"), trace = dir_ / (tag + ".trace");
        std::ofstream(scriptPath) << script;
        std::vector<std::string> args = {
            "--headless", "--scene", scene,     "--seed", "7",        "--data-dir", dir_ / ("data" + tag),
            "--log",      log,       "--trace", trace,    "--script", scriptPath};
        if (dev) args.push_back("--dev");
        return tests::RunAndRead(args, log, trace);
    }

    engine::testing::TempDirectory dir_;
    int runs_ = 0;
};

// Frames into the game scene: the first press starts the run at frame 20.
constexpr const char* kStartRun = "20 down 0.5 0.6\n22 up\n";

TEST_F(SessionTest, FocusLostPausesARunAndFocusGainedReportsTheReturn) {
    const tests::HeadlessRun run =
        Run("game", std::string(kStartRun) + "40 dump GameMotor\n45 focus lost\n46 dump GameMotor\n"
                                             "50 focus gained\n51 dump GameMotor\n52 quit\n");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.Nth("dump", 0, "GameMotor")["fields"]["gameState"], "PLAYING");
    EXPECT_EQ(run.Nth("dump", 1, "GameMotor")["fields"]["gameState"], "PAUSED");
    EXPECT_EQ(run.Nth("dump", 2, "GameMotor")["fields"]["gameState"], "PAUSED")
        << "resuming takes the button";
    bool activatedOnReturn = false;
    for (const Json& line : run.trace)
        activatedOnReturn = activatedOnReturn || (line["kind"] == "analytics" &&
                                                  line["event"] == "activate_app" && line["frame"] == 50);
    EXPECT_TRUE(activatedOnReturn) << run.traceText;
}

TEST_F(SessionTest, ACapitalLetterKeyIsItsSmallLetter) {
    // Boot hands over to the game scene at about frame 190; with --dev, L fails the level.
    const tests::HeadlessRun small = Run("boot", "200 key l\n205 dump KorvelHelper\n210 quit\n", true);
    const tests::HeadlessRun capital = Run("boot", "200 key L\n205 dump KorvelHelper\n210 quit\n", true);
    ASSERT_EQ(small.code, 0) << small.err;
    ASSERT_EQ(capital.code, 0) << capital.err;
    EXPECT_EQ(capital.Count("<color='purple'>LevelEventsManager OnLevelFailed</color>"), 1);
    EXPECT_EQ(small.logText, capital.logText);
    EXPECT_EQ(small.traceText, capital.traceText);
}

// What an in-process caller sees: input injected between BeginFrame and Step, the scenes read after.
std::vector<std::string> PlayInProcess() {
    SessionOptions options;
    options.scene = "game";
    options.seed = 7;
    options.memoryStore = true;
    options.logToStderr = false;
    options.frames = 60;
    ScriptCommand dump;
    dump.frame = 60;
    dump.op = ScriptOp::Dump;
    dump.name = "GameMotor";
    options.script.push_back(dump);
    std::vector<std::string> trace; // outlives the session, whose teardown is traced too
    Session session(options);
    engine::Trace::SetCapture(&trace);
    EXPECT_TRUE(session.Start()) << session.message();
    while (session.running()) {
        session.BeginFrame();
        const engine::Vec2 screen = engine::Input::screenSize();
        if (session.frame() == 20) engine::Input::PointerDown(screen.x * 0.5f, screen.y * 0.6f);
        if (session.frame() == 22) engine::Input::PointerUp();
        session.Step(1.0 / 60.0);
    }
    EXPECT_EQ(session.exitCode(), 0) << session.message();
    EXPECT_EQ(session.frame(), 60);
    EXPECT_FALSE(engine::SceneManager::scenes().empty());
    return trace;
}

TEST_F(SessionTest, InProcessSessionsRunTheSameGameOneAfterAnother) {
    const std::vector<std::string> first = PlayInProcess();
    const std::vector<std::string> second = PlayInProcess();
    const auto dump = std::find_if(first.begin(), first.end(), [](const std::string& line) {
        return line.find("\"dump\"") != std::string::npos;
    });
    ASSERT_NE(dump, first.end());
    EXPECT_NE(dump->find("\"gameState\":\"PLAYING\""), std::string::npos) << *dump;
    EXPECT_EQ(first, second);
    EXPECT_TRUE(engine::SceneManager::scenes().empty()) << "the session unloads its scenes";
}

} // namespace
