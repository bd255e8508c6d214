// Adaptive quality on synthetic frame times: a slow GPU steps down to the level it keeps up at, a
// fast one stays at full quality, a level that is late again after a step up is not tried again,
// hitches and a fixed setting move nothing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/platform/FrameQuality.h"

namespace {

using engine::FrameQuality;

constexpr double kFrame = 1.0 / 60.0;

// A GPU whose frame time at each level is given (seconds); runs frames and returns the levels seen.
std::vector<int> Play(FrameQuality& quality, const std::function<double(int level, int frame)>& frameTime,
                      int frames) {
    std::vector<int> changes{quality.level()};
    for (int i = 0; i < frames; ++i)
        if (quality.AddFrame(frameTime(quality.level(), i))) changes.push_back(quality.level());
    return changes;
}

TEST(FrameQualityTest, GpusSettleAtTheLevelTheyKeepUpAt) {
    struct Case {
        const char* name;
        std::vector<double> perLevel; // frame time at levels 0, 1, 2, 3
        std::vector<int> levelsSeen;
    };
    const Case cases[] = {
        {"a fast GPU stays at full quality", {kFrame, kFrame, kFrame, kFrame}, {0}},
        {"a GPU a little over the target stays", {kFrame * 1.2, kFrame, kFrame, kFrame}, {0}},
        // It tries the level above once more after a stretch on time, finds it late and stays.
        {"a slow GPU steps down to where it is on time", {0.032, 0.024, kFrame, kFrame}, {0, 1, 2, 1, 2}},
        {"a very slow GPU ends at the cheapest level", {0.1, 0.08, 0.06, 0.05}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        FrameQuality quality(4);
        EXPECT_EQ(Play(
                      quality, [&](int level, int) { return c.perLevel[level]; }, 60 * 120),
                  c.levelsSeen)
            << c.name;
    }
}

TEST(FrameQualityTest, ALevelLateAgainAfterAStepUpIsNotTriedAgain) {
    // Level 0 is on time at first and then turns late (a heavier scene); level 1 always keeps up.
    // Once stepped down, the governor tries level 0 again once, finds it late and stays at 1.
    FrameQuality quality(3);
    const auto gpu = [](int level, int frame) { return level == 0 && frame > 600 ? 0.03 : kFrame; };
    EXPECT_EQ(Play(quality, gpu, 60 * 600), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(quality.ceiling(), 1);
}

TEST(FrameQualityTest, RoomToSpareStepsBackUpAfterTheLoadGoes) {
    // A minute of heavy frames, then the load goes: back to full quality, one step at a time.
    FrameQuality quality(3);
    const auto gpu = [](int level, int frame) {
        return frame < 3600 ? 0.04 : kFrame * (level == 0 ? 1.0 : 0.8);
    };
    EXPECT_EQ(Play(quality, gpu, 60 * 120), (std::vector<int>{0, 1, 2, 1, 0}));
}

TEST(FrameQualityTest, HitchesAndStallsMoveNothing) {
    // One frame in ten takes 80 ms (a median is not moved by it), and stalls past a quarter second
    // (a hidden page, a scene read) are left out.
    FrameQuality quality(3);
    const auto gpu = [](int, int frame) { return frame % 10 == 0 ? 0.08 : frame % 97 == 0 ? 2.0 : kFrame; };
    EXPECT_EQ(Play(quality, gpu, 60 * 120), (std::vector<int>{0}));
}

TEST(FrameQualityTest, AFixedLevelNeverMoves) {
    FrameQuality quality(4);
    quality.Fix(9); // clamped to the cheapest
    EXPECT_EQ(quality.level(), 3);
    EXPECT_EQ(Play(
                  quality, [](int, int) { return kFrame / 2; }, 60 * 60),
              (std::vector<int>{3}));
    quality.Fix(0);
    EXPECT_EQ(Play(
                  quality, [](int, int) { return 0.1; }, 60 * 60),
              (std::vector<int>{0}));
    quality.Unfix();
    EXPECT_EQ(Play(
                  quality, [](int, int) { return 0.1; }, 60 * 60)
                  .back(),
              3);
}

} // namespace
