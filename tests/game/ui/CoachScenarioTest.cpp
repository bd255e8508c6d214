// The first level's coach through the headless runner on the game scene, with the scripts of
// tests/scenarios/coach (and the game's win script). The prompts play on a level 1 whose first lane
// enemy stands beyond the first throw (tests/scenarios/game/late_enemy_levels.json), the win and
// the idle run on the authored one: the tap prompt and the release prompt, each
// slowing game time without stopping it and giving it back on the frame after the finger acts; a
// pause over a prompt (frozen, then slowed again after the resume); the stored counter that turns the coach
// off once level 1 has been won; and a run in which the coach never prompts, which plays frame for frame as
// the same run without a coach. Seed 7, 60 frames a second.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/StoreCommand.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/LevelsFixture.h"

namespace {

using Json = nlohmann::json;

const std::string kSource = TB_SOURCE_DIR;
constexpr float kRunSpeed = 7.0f / 60.0f; // world units a frame at full speed
constexpr float kSlow = 0.15f;            // the authored slow time scale

struct CoachRun : tests::HeadlessRun {
    Json Dump(const std::string& name, int n = 0) const {
        Json dump = Nth("dump", n, name);
        if (dump.is_null()) ADD_FAILURE() << "no dump " << n << " of " << name;
        return dump.is_null() ? Json::object() : dump;
    }
    float Z(int n) const { return Dump("Player", n)["position"][2].get<float>(); }
    bool Active(const std::string& object, int n = 0) const { return Dump(object, n)["active"].get<bool>(); }
    std::string Prompt(int n) const {
        return Dump("CoachController", n)["fields"]["prompt"].get<std::string>();
    }
    std::vector<std::string> Lines(const std::string& kind) const {
        std::vector<std::string> out;
        for (const Json& j : trace)
            if (j["kind"] == kind) out.push_back(j.dump());
        return out;
    }
};

class CoachScenarioTest : public ::testing::Test {
protected:
    void Store(const std::string& key, const std::string& value) {
        std::ostringstream out, err;
        ASSERT_EQ(RunStoreCommand({"set", key, "int", value}, data(), out, err), 0) << err.str();
    }
    std::string data() const { return dir_ / "data"; }

    // script: a path under tests/scenarios; levels: a levels fixture ("" = the authored levels).
    CoachRun Play(const std::string& script, const std::string& levels = kLateEnemy) {
        levels_.Use(levels);
        const std::string tag = std::to_string(runs_++);
        const std::string log = dir_ / (tag + ".log");
        const std::string trace = dir_ / (tag + ".trace");
        CoachRun run;
        static_cast<tests::HeadlessRun&>(run) = tests::RunAndRead(
            {"--headless", "--scene", "game", "--seed", "7", "--data-dir", data(), "--log", log, "--trace",
             trace, "--script", kSource + "/tests/scenarios/" + script + ".script"},
            log, trace);
        return run;
    }

    static constexpr const char* kLateEnemy = "tests/scenarios/game/late_enemy_levels.json";

    engine::testing::TempDirectory dir_;
    int runs_ = 0;
    tests::LevelsFixture levels_;
};

TEST_F(CoachScenarioTest, TheTapPromptSlowsTimeUntilTheFingerGoesDown) {
    const CoachRun run = Play("coach/tap");
    ASSERT_EQ(run.code, 0) << run.err;
    // The blade comes back with the first enemy in reach: the prompt on the same frame.
    const int back = run.FrameOf("Projectile entered IdleState", 2);
    EXPECT_EQ(run.FrameOf("Coach showed TapPrompt"), back);
    EXPECT_EQ(run.Prompt(0), "Tap");
    EXPECT_TRUE(run.Active("/UI/Play/Coach/Tap", 0));
    // Slowed, not stopped: 60 frames of the prompt carry the runner 0.15 of the usual way.
    EXPECT_NEAR(run.Z(1) - run.Z(0), 60 * kRunSpeed * kSlow, 0.01f);
    // The finger goes down at 400: the aim starts and the prompt goes in that frame, and the next
    // frame runs at full speed.
    EXPECT_EQ(run.FrameOf("Coach hid its prompt"), 400);
    EXPECT_EQ(run.FrameOf("Projectile entered ThrowState", 1), 400);
    EXPECT_NEAR(run.Z(3) - run.Z(2), kRunSpeed, 0.002f);
    EXPECT_FALSE(run.Active("/UI/Play/Coach/Tap", 1));
    // The throw cuts the enemy: the runner passes its place (z 49) alive.
    EXPECT_EQ(run.FrameOf("Player entered DeadState"), -1);
    EXPECT_GT(run.Z(4), 55.0f);
}

TEST_F(CoachScenarioTest, TheReleasePromptSlowsTimeUntilTheRelease) {
    const CoachRun run = Play("coach/release");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.FrameOf("Projectile entered ThrowState"), 20);
    const int shown = run.FrameOf("Coach showed ReleasePrompt");
    EXPECT_GT(shown, 50) << "not before half a second at full power";
    EXPECT_GT(run.FrameOf("Coach showed TapPrompt"), 700)
        << "the finger is never up with the blade in hand before";
    EXPECT_EQ(run.Prompt(0), "Release");
    EXPECT_TRUE(run.Active("/UI/Play/Coach/Release", 0));
    EXPECT_NEAR(run.Z(1) - run.Z(0), 60 * kRunSpeed * kSlow, 0.01f);
    // The release throws and ends the prompt in the same frame; the next frame runs at full speed.
    EXPECT_EQ(run.FrameOf("Projectile entered ThrowedState"), 700);
    EXPECT_EQ(run.FrameOf("Coach hid its prompt"), 700);
    EXPECT_NEAR(run.Z(3) - run.Z(2), kRunSpeed, 0.002f);
    EXPECT_FALSE(run.Active("/UI/Play/Coach/Release", 1));
    EXPECT_EQ(run.Prompt(1), "None");
    EXPECT_EQ(run.FrameOf("Player entered DeadState"), -1);
    EXPECT_GT(run.Z(4), 55.0f);
}

TEST_F(CoachScenarioTest, APauseFreezesTimeOverThePromptAndTheResumeSlowsItAgain) {
    const CoachRun run = Play("coach/pause");
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_GE(run.FrameOf("Coach showed TapPrompt"), 0);
    EXPECT_EQ(run.FrameOf("Coach hid its prompt"), 300) << "the pause takes the prompt down";
    EXPECT_EQ(run.Z(1), run.Z(0)) << "paused: frozen";
    EXPECT_EQ(run.FrameOf("Coach showed TapPrompt", 1), 330) << "back on the frame of the resume";
    EXPECT_NEAR(run.Z(3) - run.Z(2), 60 * kRunSpeed * kSlow, 0.01f) << "slowed again, not stopped";
}

TEST_F(CoachScenarioTest, WinningLevelOneStoresThatTheCoachIsNoLongerNeeded) {
    const CoachRun won = Play("game/win", "");
    ASSERT_EQ(won.code, 0) << won.err;
    ASSERT_GE(won.FrameOf("Player entered LevelWinState"), 0);
    const Json stored = won.Nth("store", 0)["entries"];
    ASSERT_TRUE(stored.contains("Stats_TutorialPlayed"));
    EXPECT_EQ(stored["Stats_TutorialPlayed"]["value"], 1);
}

TEST_F(CoachScenarioTest, AfterLevelOneWasWonTheCoachStaysOut) {
    Store("Stats_TutorialPlayed", "1");
    const CoachRun run = Play("coach/release");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.Count("Coach showed ReleasePrompt") + run.Count("Coach showed TapPrompt"), 0);
    // The holder runs into the enemy at full speed.
    EXPECT_GE(run.FrameOf("Player entered DeadState"), 0);
    EXPECT_LT(run.FrameOf("Player entered DeadState"), 600);
}

TEST_F(CoachScenarioTest, ALossOnLevelOneKeepsTheCoach) {
    const CoachRun run = Play("coach/lose_coached");
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_GE(run.FrameOf("Player entered DeadState"), 0);
    EXPECT_FALSE(run.Nth("store", 0)["entries"].contains("Stats_TutorialPlayed"));
    EXPECT_EQ(run.Dump("CoachController", 0)["fields"]["coaching"], true) << "the rematch is coached";
}

TEST_F(CoachScenarioTest, WhileTheCoachIsIdleTheRunIsTheSameFrameForFrame) {
    const CoachRun coached = Play("coach/idle", "");
    Store("Stats_TutorialPlayed", "1");
    const CoachRun plain = Play("coach/idle", "");
    ASSERT_EQ(coached.code, 0) << coached.err;
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(coached.Dump("CoachController")["fields"]["coaching"], true);
    EXPECT_EQ(coached.logText, plain.logText);
    EXPECT_EQ(coached.Lines("dump").size(), 3u);
    for (const char* kind : {"haptic", "sfx", "analytics"})
        EXPECT_EQ(coached.Lines(kind), plain.Lines(kind)) << kind;
    for (int n = 0; n < 2; ++n)
        EXPECT_EQ(coached.Dump("Player", n), plain.Dump("Player", n)) << n;
}

} // namespace
