// Every theme of the authored game scene keeps its figures readable: the runner, the enemies, the
// road (the ground colours) and the gate frames stay far enough apart in colour, for full colour
// vision and as protanopes, deuteranopes and tritanopes see them (tests/support/ColourVision). Every
// pair of the four, every entry of each palette, every vision. Also the simulation's own anchors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/data/SceneLoader.h"
#include "engine/fx/Material.h"
#include "engine/scene/Scene.h"
#include "game/hub/LevelManager.h"
#include "tests/support/ColourVision.h"

namespace Korvel {
namespace {

namespace cv = tests::ColourVision;

// The least delta E (CIE76) between any two of the figures on one theme, in any vision.
constexpr float kMinimumDifference = 20.0f;
const char* const kThemeNames[] = {"meadow", "desert", "glacier", "dusk"};

struct Figure {
    const char* name;
    std::vector<engine::Color> colours;
};

std::vector<engine::Color> Colours(const std::vector<engine::Color32>& palette) {
    std::vector<engine::Color> out;
    for (const engine::Color32& c : palette)
        out.push_back(c.ToColor());
    return out;
}

TEST(ThemeContrastTest, RunnerEnemiesRoadAndGatesStayApartOnEveryThemeInEveryVision) {
    engine::EngineScope scope;
    engine::Scene scene;
    const engine::LoadResult result = engine::LoadNamedScene(TB_SOURCE_DIR, "game", scene);
    ASSERT_TRUE(result.ok) << result.error;
    const LevelManager* manager = scene.FindComponent<LevelManager>(true);
    const engine::Material* runner = scene.FindAsset<engine::Material>("Runner");
    ASSERT_TRUE(manager && runner);
    ASSERT_EQ(manager->aLevelThemes.size(), 4u);

    for (size_t t = 0; t < manager->aLevelThemes.size(); ++t) {
        const LevelTheme& theme = manager->aLevelThemes[t];
        const Figure figures[] = {{"runner", {runner->GetColor("_Color")}},
                                  {"enemy", Colours(theme.acolObstacleColors)},
                                  {"road", Colours(theme.acolGroundColors)},
                                  {"gate frame", Colours(theme.acolGateFrameColors)}};
        for (const Figure& f : figures)
            ASSERT_FALSE(f.colours.empty()) << kThemeNames[t] << " has no " << f.name << " colour";
        for (size_t i = 0; i < std::size(figures); ++i)
            for (size_t j = i + 1; j < std::size(figures); ++j)
                for (const engine::Color& a : figures[i].colours)
                    for (const engine::Color& b : figures[j].colours)
                        for (cv::Vision vision : cv::kVisions)
                            EXPECT_GE(cv::Difference(a, b, vision), kMinimumDifference)
                                << kThemeNames[t] << ": " << figures[i].name << " against " << figures[j].name
                                << " with " << cv::Name(vision);
    }
}

// Anchors of the simulation: greys stay greys in every vision, white and black are 100 apart, and
// the confusions each dichromacy is known for show up (red against green for protanopes and
// deuteranopes, blue against green for tritanopes) while the other visions keep them apart.
TEST(ThemeContrastTest, ColourVisionSimulationKeepsGreysAndConfusesTheKnownPairs) {
    const engine::Color white{1, 1, 1, 1}, black{0, 0, 0, 1}, grey{0.5f, 0.5f, 0.5f, 1};
    for (cv::Vision vision : cv::kVisions) {
        EXPECT_NEAR(cv::Difference(white, black, vision), 100.0f, 0.5f) << cv::Name(vision);
        const engine::Color seen = cv::Simulate(grey, vision);
        EXPECT_NEAR(seen.r, 0.5f, 0.02f) << cv::Name(vision);
        EXPECT_NEAR(seen.g, 0.5f, 0.02f) << cv::Name(vision);
        EXPECT_NEAR(seen.b, 0.5f, 0.02f) << cv::Name(vision);
    }
    const engine::Color red{0.8f, 0.3f, 0.2f, 1}, green{0.45f, 0.5f, 0.15f, 1};
    const float full = cv::Difference(red, green);
    EXPECT_GT(full, 30.0f);
    EXPECT_LT(cv::Difference(red, green, cv::Vision::Protanopia), full * 0.5f);
    EXPECT_LT(cv::Difference(red, green, cv::Vision::Deuteranopia), full * 0.5f);
    const engine::Color blue{0.3f, 0.55f, 0.75f, 1}, sage{0.45f, 0.6f, 0.5f, 1};
    EXPECT_LT(cv::Difference(blue, sage, cv::Vision::Tritanopia), cv::Difference(blue, sage) * 0.6f);
    EXPECT_NEAR(cv::ToLab(white).x, 100.0f, 0.1f);
}

} // namespace
} // namespace Korvel
