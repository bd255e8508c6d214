// The play data question and setting through the headless runner on the game scene (seed 7, 60
// frames a second), against a stand-in collector on loopback: asked once on the first start with
// a collector the player decides about, never with the operator's consent (--telemetry) or without
// a collector; yes sends the run's events (those before the answer too), no sends nothing; the
// settings button changes the answer; a waiting crash recording is asked about after it and sent
// on a yes. A run that asks leaves the same log as one without a collector.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/ui/TelemetryPromptController.h"
#include "tests/app/telemetry/FakeCollector.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/HeadlessRun.h"

namespace {

using Json = nlohmann::json;

const std::string kSource = TB_SOURCE_DIR;

struct ConsentRun : tests::HeadlessRun {
    bool Active(const std::string& object, int n = 0) const {
        return Nth("dump", n, object).value("active", false);
    }
    Json Stored(int n) const {
        Json values = Json::object();
        int seen = 0;
        for (const Json& j : trace)
            if (j["kind"] == "store" && seen++ == n)
                for (const auto& [key, entry] : j["entries"].items())
                    values[key] = entry["value"];
        return values;
    }
    std::string Label(int n) const {
        const Json dump = Nth("dump", n, "/UI/Play/SettingsPanel/Panel/Telemetry/Label");
        return dump["components"]["Text"].value("text", "");
    }
};

class TelemetryConsentScenario : public ::testing::Test {
protected:
    TelemetryConsentScenario() { collector_.Up(); }

    // A run of the game scene with script (tests/scenarios/telemetry/NAME.script) and mode's
    // endpoint option ("" for none).
    ConsentRun Run(const std::string& script, const std::string& mode, std::string dataDir = "") {
        if (dataDir.empty()) dataDir = dir_.path();
        std::vector<std::string> args = {"--headless",
                                         "--scene",
                                         "game",
                                         "--seed",
                                         "7",
                                         "--frames",
                                         "60",
                                         "--data-dir",
                                         dataDir,
                                         "--script",
                                         kSource + "/tests/scenarios/telemetry/" + script + ".script",
                                         "--log",
                                         logs_ / "log.txt",
                                         "--trace",
                                         logs_ / "trace.jsonl"};
        if (!mode.empty()) args.insert(args.end(), {mode, collector_.url()});
        ConsentRun run;
        static_cast<tests::HeadlessRun&>(run) =
            tests::RunAndRead(args, logs_ / "log.txt", logs_ / "trace.jsonl");
        EXPECT_EQ(run.code, 0) << run.err;
        return run;
    }

    tests::FakeCollector collector_;
    engine::testing::TempDirectory dir_, logs_;
};

TEST_F(TelemetryConsentScenario, YesIsAskedOnceStoredSentAndTheSettingTurnsItOff) {
    const ConsentRun run = Run("ask_yes", "--telemetry-ask");
    EXPECT_TRUE(run.Active("/UI/TelemetryPrompt/Box", 0));
    EXPECT_FALSE(run.Active("/UI/TelemetryPrompt/Box", 1));
    EXPECT_EQ(run.Stored(0)["Settings_TelemetryConsent"], 1);
    EXPECT_EQ(run.Label(0), "SHARE PLAY DATA: ON");
    // The run's events went up, those before the answer too (the first is the game's start).
    const std::vector<std::string> sent = collector_.events();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "initialize");

    // Answered: the next start asks nothing; its button turns sharing off, and nothing of that
    // run is sent.
    const ConsentRun later = Run("turn_off", "--telemetry-ask");
    EXPECT_FALSE(later.Active("/UI/TelemetryPrompt/Box"));
    EXPECT_EQ(later.Label(0), "SHARE PLAY DATA: ON");
    EXPECT_EQ(later.Label(1), "SHARE PLAY DATA: OFF");
    EXPECT_EQ(later.Stored(0)["Settings_TelemetryConsent"], 0);
    EXPECT_EQ(collector_.events(), sent);
}

TEST_F(TelemetryConsentScenario, NoSendsNothing) {
    const ConsentRun run = Run("ask_no", "--telemetry-ask");
    EXPECT_TRUE(run.Active("/UI/TelemetryPrompt/Box", 0));
    EXPECT_FALSE(run.Active("/UI/TelemetryPrompt/Box", 1));
    EXPECT_EQ(run.Stored(0)["Settings_TelemetryConsent"], 0);
    EXPECT_EQ(run.Label(0), "SHARE PLAY DATA: OFF");
    EXPECT_EQ(collector_.posts(), 0);
}

TEST_F(TelemetryConsentScenario, NoQuestionNorButtonWithoutACollectorOrWithTheOperatorsConsent) {
    for (const std::string mode : {"", "--telemetry"}) {
        SCOPED_TRACE(mode);
        const ConsentRun run = Run("settings", mode);
        EXPECT_FALSE(run.Active("/UI/TelemetryPrompt/Box"));
        EXPECT_FALSE(run.Active("/UI/Play/SettingsPanel/Panel/Telemetry"));
        EXPECT_FALSE(run.Stored(0).contains("Settings_TelemetryConsent"));
        EXPECT_FALSE(run.Stored(0).contains("Telemetry_Offered"));
    }
    EXPECT_FALSE(collector_.events().empty()); // the operator's run sent its events
}

TEST_F(TelemetryConsentScenario, AWaitingCrashRecordingIsAskedAboutNextAndSentOnYes) {
    // Crash recordings are written next to the log.
    { std::ofstream(logs_ / "crash-20270101-120000.replay") << "tetherblade-recording 1\n"; }
    const ConsentRun run = Run("crash", "--telemetry-ask");
    EXPECT_TRUE(run.Active("/UI/TelemetryPrompt/Box", 0));
    EXPECT_TRUE(run.Active("/UI/TelemetryPrompt/Box", 1)); // the crash question after the first no
    EXPECT_NE(run.Nth("dump", 0, "/UI/TelemetryPrompt/Box/Panel/Question").dump().find("crash report"),
              std::string::npos);
    EXPECT_FALSE(run.Active("/UI/TelemetryPrompt/Box", 2));
    ASSERT_EQ(collector_.crashes().size(), 1u);
    EXPECT_EQ(collector_.crashes()[0].body, "tetherblade-recording 1\n--- log tail\n");
    EXPECT_EQ(collector_.posts(), 0); // play data itself was declined
}

TEST_F(TelemetryConsentScenario, AskingLeavesTheGamesLogAsARunWithoutACollector) {
    const ConsentRun asked = Run("idle", "--telemetry-ask");
    engine::testing::TempDirectory other;
    const ConsentRun plain = Run("idle", "", other.path());
    ASSERT_FALSE(plain.log.empty());
    EXPECT_EQ(asked.log, plain.log);
}

TEST(TelemetryPromptText, QuestionsBreakIntoLinesThatFit) {
    struct Case {
        std::string text;
        int width;
        std::string wrapped;
    };
    const std::vector<Case> cases = {
        {"Share anonymous play data to help improve the game?", 24,
         "Share anonymous play\ndata to help improve the\ngame?"},
        {"short", 24, "short"},
        {"averyveryverylongword fits", 10, "averyveryv\nerylongwor\nd fits"},
        {"Partager des données ?", 18, "Partager des\ndonnées ?"},
        {"Partager des données pour le jeu ?", 30, "Partager des données pour le\njeu ?"},
        {"分享匿名游戏数据以帮助改进游戏？", 10, "分享匿名游\n戏数据以帮\n助改进游\n戏？"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Korvel::TelemetryPromptController::Wrapped(c.text, c.width), c.wrapped) << c.text;
}

} // namespace
