// The levels of the adaptive quality: multisampling steps first, then the pixel ratio; and a
// window whose GPU pays for multisampling settles where it keeps up, one that keeps up keeps it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/FrameQuality.h"
#include "engine/platform/QualityLadder.h"

namespace {

using engine::DrawQuality;
using engine::QualityLadder;

TEST(QualityLadderTest, MultisamplingStepsFirstThenThePixelRatio) {
    struct Case {
        const char* name;
        int maxSamples;
        double ratio;
        std::vector<DrawQuality> ladder;
    };
    const Case cases[] = {
        {"a plain window with 4 samples", 4, 1.0, {{4, 1.0}, {2, 1.0}, {0, 1.0}}},
        {"a high-DPI window",
         4,
         2.0,
         {{4, 2.0}, {2, 2.0}, {0, 2.0}, {0, 1.75}, {0, 1.5}, {0, 1.25}, {0, 1.0}}},
        {"8 samples", 8, 1.0, {{8, 1.0}, {4, 1.0}, {2, 1.0}, {0, 1.0}}},
        {"a page without multisampling steps", 0, 2.0, {{0, 2.0}, {0, 1.75}, {0, 1.5}, {0, 1.25}, {0, 1.0}}},
        {"a ratio between steps ends at 1", 0, 1.6, {{0, 1.6}, {0, 1.35}, {0, 1.1}, {0, 1.0}}},
        {"a ratio under 1 counts as 1", 1, 0.5, {{0, 1.0}}},
    };
    for (const Case& c : cases) {
        const std::vector<DrawQuality> ladder = QualityLadder(c.maxSamples, c.ratio);
        ASSERT_EQ(ladder.size(), c.ladder.size()) << c.name;
        for (size_t i = 0; i < ladder.size(); ++i) {
            EXPECT_EQ(ladder[i].samples, c.ladder[i].samples) << c.name << " level " << i;
            EXPECT_NEAR(ladder[i].pixelRatio, c.ladder[i].pixelRatio, 1e-9) << c.name << " level " << i;
        }
    }
}

// Frame times that depend on the samples drawn with, fed frame by frame.
DrawQuality Settle(double withFour, double withTwo, double without) {
    const std::vector<DrawQuality> ladder = QualityLadder(4, 1.0);
    engine::FrameQuality quality(static_cast<int>(ladder.size()));
    for (int frame = 0; frame < 60 * 120; ++frame) {
        const int samples = ladder[static_cast<size_t>(quality.level())].samples;
        quality.AddFrame(samples == 4 ? withFour : samples == 2 ? withTwo : without);
    }
    return ladder[static_cast<size_t>(quality.level())];
}

TEST(QualityLadderTest, AWindowKeepsTheMultisamplingItsGpuKeepsUpWith) {
    constexpr double kVsync = 1.0 / 60.0;
    EXPECT_EQ(Settle(kVsync, kVsync, kVsync).samples, 4) << "on time with 4 samples: keeps them";
    EXPECT_EQ(Settle(2 * kVsync, kVsync, kVsync).samples, 2) << "late with 4, on time with 2";
    EXPECT_EQ(Settle(3 * kVsync, 2 * kVsync, kVsync).samples, 0) << "late with any";
}

} // namespace
