// Colour utilities and the list helpers behind the theme choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/IListExtensions.h"
#include "game/level/ExtensionMethods.h"

namespace {

using engine::Color;
using Korvel::ExtensionMethods;
using Korvel::IListExtensions;

// Checks colour conversions, small geometry helpers and list helpers against values that can be
// worked out by hand. Colours are compared channel by channel with a small tolerance, because
// going through hue, saturation and value leaves float rounding behind. The list tests seed the
// random generator themselves, as there is no fixture to do it, and check properties that hold for
// whatever is drawn.
void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(ThemeColouringTest, PureRedGivesAPaleRimAndADarkShadowBothOpaque) {
    // Full saturation and value make the results easy to derive: at saturation s the green and
    // blue channels become 1 - s, so 0.25 gives 0.75. The alpha of 0.5 shows that the helpers
    // return opaque colours instead of passing alpha through.
    const Color red{1.0f, 0.0f, 0.0f, 0.5f};
    ExpectColor(ExtensionMethods::ChangeSaturationTo(red, 0.25f), Color{1.0f, 0.75f, 0.75f, 1.0f});
    ExpectColor(ExtensionMethods::ChangeBrightnessTo(red, 0.6f), Color{0.6f, 0.0f, 0.0f, 1.0f});
    ExpectColor(ExtensionMethods::ChangeSaturationToHalf(red), Color{1.0f, 0.5f, 0.5f, 1.0f});
    ExpectColor(ExtensionMethods::AddToSaturation(red, 50.0f), Color{1.0f, 0.0f, 0.0f, 1.0f}); // clamped at 1
    ExpectColor(ExtensionMethods::ChangeSaturationPercent(red, 20.0f), Color{1.0f, 0.8f, 0.8f, 1.0f});
}

TEST(ThemeColouringTest, HueSurvivesTheRoundTripInEverySector) {
    // The hues are near 140, 255, 45, 180 and 310 degrees. The grey has no hue and must come back
    // from its value alone; the last colour has red highest and blue above green, where the raw
    // hue is negative and has to wrap.
    for (const Color& c :
         {Color{0.2f, 0.8f, 0.4f, 1}, Color{0.3f, 0.1f, 0.9f, 1}, Color{0.9f, 0.7f, 0.1f, 1},
          Color{0.5f, 0.5f, 0.5f, 1}, Color{0.1f, 0.9f, 0.9f, 1}, Color{0.8f, 0.2f, 0.7f, 1}}) {
        float h, s, v;
        ExtensionMethods::ColorToHSV(c, h, s, v);
        ExpectColor(ExtensionMethods::HSVToColor(h, s, v), c);
    }
}

TEST(ThemeColouringTest, RemapAndPointHelpers) {
    EXPECT_FLOAT_EQ(ExtensionMethods::Remap(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
    // From distance 2 to a circle of radius 1 the angle is asin(1/2), or 30 degrees.
    EXPECT_NEAR(ExtensionMethods::CalculateAngleCenterToTangent({2, 0, 0}, {0, 0, 0}, 1.0f), 30.0f, 1e-3f);
    const engine::Vec3 p = ExtensionMethods::RotatePointAroundPivot({2, 0, 1}, {1, 0, 1}, {0, 90, 0});
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    // The offset (1, 0, 0) turns onto the z axis; the absolute value accepts either direction of
    // rotation.
    EXPECT_NEAR(std::abs(p.z - 1.0f), 1.0f, 1e-5f);
    // The first argument is a distance, not a fraction: 2 units along a 10-unit line, where a
    // fraction of 2 would give 20.
    const engine::Vec3 l = ExtensionMethods::LerpByDistance(2.0f, {0, 0, 0}, {0, 0, 10});
    EXPECT_NEAR(l.z, 2.0f, 1e-5f);
}

TEST(ThemeColouringTest, ShuffleGivesAPermutation) {
    engine::Random::Seed(21);
    for (int n : {2, 3, 7, 20}) {
        std::vector<int32_t> list = IListExtensions::FillStartingFromtoCount(0, n);
        IListExtensions::Shuffle(list);
        std::vector<int32_t> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, IListExtensions::FillStartingFromtoCount(0, n)) << n;
    }
    // A one-element list stays and draws nothing.
    engine::Random::Seed(4);
    // Records the first draw after seed 4. If shuffling one element used a draw, the same call
    // after reseeding would return the second one.
    const uint64_t expectedNext = engine::Random::NextBits();
    engine::Random::Seed(4);
    std::vector<int32_t> one{7};
    IListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int32_t>{7});
    EXPECT_EQ(engine::Random::NextBits(), expectedNext);
}

TEST(ThemeColouringTest, FillAndRandomStartingPoint) {
    EXPECT_EQ(IListExtensions::FillStartingFromtoCount(0, 4), (std::vector<int32_t>{0, 1, 2, 3}));
    // The first argument shortens the list to 5 - 2 = 3 entries, but the values still start at 0.
    EXPECT_EQ(IListExtensions::FillStartingFromtoCount(2, 5), (std::vector<int32_t>{0, 1, 2}));
    engine::Random::Seed(9);
    std::vector<int32_t> list{0, 1, 2, 3};
    IListExtensions::GetRandomStartingPoint(list);
    // Whatever the draw, the cyclic order is kept.
    const int32_t start = list[0];
    // The values are 0 to 3, so a rotation starting at 3 must read 3, 0, 1, 2.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(list[static_cast<size_t>(i)], (start + i) % 4);
}

} // namespace
