// The HUD's level progress bar follows the run: empty while the runner waits at the start, then
// filling in step with the distance run towards the finish line. Seed 7, 60 frames a second.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/store/TempDirectory.h"
#include "tests/support/HeadlessRun.h"

namespace {

TEST(HudProgressScenarioTest, TheProgressBarFillsAsTheRunnerRuns) {
    engine::testing::TempDirectory dir;
    const std::string log = dir / "log", trace = dir / "trace";
    const tests::HeadlessRun run = tests::RunAndRead(
        {"--headless", "--scene", "game", "--seed", "7", "--data-dir", dir / "data", "--log", log, "--trace",
         trace, "--script", std::string(TB_SOURCE_DIR) + "/tests/scenarios/hud/progress.script"},
        log, trace);
    ASSERT_EQ(run.code, 0) << run.err;
    const auto slider = [&](int n) {
        return run.Nth("dump", n, "/UI/Play/TopBar/Progress")["components"]["Slider"];
    };
    EXPECT_EQ(slider(0)["value"].get<float>(), 0.0f);
    const float max = slider(1)["maxValue"].get<float>();
    EXPECT_GT(max, 20.0f) << "the start-to-finish distance of a level";
    EXPECT_EQ(slider(1)["minValue"].get<float>(), 0.0f);
    // 7 units a second: one second of running between the two dumps.
    EXPECT_NEAR(slider(2)["value"].get<float>() - slider(1)["value"].get<float>(), 7.0f, 0.2f);
    EXPECT_LT(slider(2)["value"].get<float>(), max);
}

} // namespace
