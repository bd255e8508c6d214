// The blade's whereabouts on screen, through the headless runner with
// tests/scenarios/feedback/blade_cue.script on the game scene (a player past the first level's
// coach, so that game time runs at its usual pace): a touch while the blade is out lights its rope
// up and lets it fade back, and the blade's return bursts a flash at the hand with the return sound.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/cli/StoreCommand.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/HeadlessRun.h"

namespace {

using Json = nlohmann::json;

const std::string kSource = TB_SOURCE_DIR;

class BladeCueScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ostringstream out, err;
        ASSERT_EQ(RunStoreCommand({"set", "Stats_TutorialPlayed", "int", "1"}, dir_ / "data", out, err), 0);
        const std::string log = dir_ / "cue.log";
        const std::string trace = dir_ / "cue.trace";
        run_ = tests::RunAndRead({"--headless", "--scene", "game", "--seed", "7", "--data-dir", dir_ / "data",
                                  "--log", log, "--trace", trace, "--script",
                                  kSource + "/tests/scenarios/feedback/blade_cue.script"},
                                 log, trace);
        ASSERT_EQ(run_.code, 0) << run_.err;
    }
    Json Fields(const std::string& name, int n) const { return run_.Nth("dump", n, name)["fields"]; }
    Json Flash(int n) const { return run_.Nth("dump", n, "BladeCue")["components"]; }

    engine::testing::TempDirectory dir_;
    tests::HeadlessRun run_;
};

TEST_F(BladeCueScenarioTest, ATouchWhileTheBladeIsOutLightsItsRopeUp) {
    const Json before = Fields("Rope", 0);
    const Json lit = Fields("Rope", 1);
    EXPECT_GT(lit["width"].get<float>(), 2.5f * before["width"].get<float>());
    EXPECT_GT(lit["color"][0].get<float>(), before["color"][0].get<float>());
    EXPECT_LT(lit["color"][2].get<float>(), 0.5f) << "the pulse's warm colour";
    EXPECT_GT(Fields("BladeCuePlayer", 0)["pulseLeft"].get<float>(), 0.0f);
    // Half a second later the rope looks as it did.
    EXPECT_EQ(Fields("Rope", 2), before);
    EXPECT_EQ(Fields("BladeCuePlayer", 1)["pulseLeft"], 0.0);
    EXPECT_EQ(run_.FrameOf("Projectile entered ThrowState", 1), -1) << "the touch did not aim";
}

TEST_F(BladeCueScenarioTest, TheReturnBurstsAFlashAtTheHandThatGrowsAndFades) {
    const int back = run_.FrameOf("Projectile entered IdleState", 2);
    ASSERT_EQ(back, 264);
    EXPECT_EQ(Flash(0)["BladeCuePlayer"]["readyLeft"], 0.0) << "nothing before the return";
    const Json early = Flash(1);
    const Json late = Flash(2);
    EXPECT_GT(early["BladeCuePlayer"]["readyLeft"].get<float>(), 0.0f);
    EXPECT_GT(late["SpriteRenderer"]["size"][0].get<float>(),
              early["SpriteRenderer"]["size"][0].get<float>());
    EXPECT_LT(late["SpriteRenderer"]["color"][3].get<float>(),
              early["SpriteRenderer"]["color"][3].get<float>());
    EXPECT_EQ(Flash(3)["BladeCuePlayer"]["readyLeft"], 0.0) << "gone after 0.45 s";
    bool sound = false;
    for (const Json& j : run_.trace)
        if (j["kind"] == "sfx" && j["frame"] == back) sound = true;
    EXPECT_TRUE(sound) << "the return sound on the same frame";
}

} // namespace
