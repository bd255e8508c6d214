// The boosts' colours and the interface's colours, through the eyes of players with full colour
// vision and with protanopia, deuteranopia or tritanopia (tests/support/ColourVision): the five
// boost colours stay apart from each other, and every boost label and every text colour of the
// interface reads against every theme's road and sky (the HUD stands on the world), its letters or
// their outline standing apart. Colour is never the only cue: each boost has its own glyph and tile shape as
// well (tests/render/BoostShapeTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/data/SceneLoader.h"
#include "engine/fx/TextMeshLabel.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/hub/LevelManager.h"
#include "tests/support/ColourVision.h"

namespace Korvel {
namespace {

namespace cv = tests::ColourVision;

// Boost colours may come closer to one another than figures on a theme (the glyph and the shape
// tell the boosts apart too), but never so close that two look alike.
constexpr float kBoostsApart = 15.0f;
// A label or a text against what it stands on.
constexpr float kReadable = 20.0f;
const char* const kBoosts[] = {"damage", "range", "income", "dualshot", "spreadshot"};

struct Named {
    std::string name;
    engine::Color colour;
};

class BoostColourTest : public ::testing::Test {
protected:
    void SetUp() override {
        const engine::LoadResult result = engine::LoadNamedScene(TB_SOURCE_DIR, "game", scene);
        ASSERT_TRUE(result.ok) << result.error;
        manager = scene.FindComponent<LevelManager>(true);
        ASSERT_NE(manager, nullptr);
        // The boost colours as the tutorial's legend and the gates' labels show them.
        for (const char* boost : kBoosts) {
            const std::string id = std::string("gate.") + boost;
            Walk([&](engine::Object& o) {
                if (const auto* t = o.GetComponent<engine::ui::Text>(); t && t->textId == id)
                    boosts.push_back({boost, t->color});
            });
            for (engine::Object* root : scene.templates())
                WalkFrom(*root, [&](engine::Object& o) {
                    if (const auto* l = o.GetComponent<engine::TextMeshLabel>(); l && l->textId == id)
                        boosts.push_back({std::string(boost) + " gate", l->color});
                });
        }
    }

    template <class F> void WalkFrom(engine::Object& o, F&& f) {
        f(o);
        for (engine::Transform* c : o.transform().children())
            WalkFrom(c->object(), f);
    }
    template <class F> void Walk(F&& f) {
        for (engine::Object* root : scene.roots())
            WalkFrom(*root, f);
    }

    // Every theme's road and sky colours.
    std::vector<Named> Backdrops() const {
        static const char* const kThemes[] = {"meadow", "desert", "glacier", "dusk"};
        std::vector<Named> out;
        for (size_t t = 0; t < manager->aLevelThemes.size(); ++t) {
            const LevelTheme& theme = manager->aLevelThemes[t];
            for (const engine::Color32& c : theme.acolGroundColors)
                out.push_back({std::string(kThemes[t % 4]) + " road", c.ToColor()});
            for (const engine::Color32& c : theme.acolSkyboxColors)
                out.push_back({std::string(kThemes[t % 4]) + " sky", c.ToColor()});
        }
        return out;
    }

    engine::EngineScope scope;
    engine::Scene scene;
    const LevelManager* manager = nullptr;
    std::vector<Named> boosts;
};

TEST_F(BoostColourTest, TheFiveBoostsStayApartInEveryVision) {
    ASSERT_GE(boosts.size(), std::size(kBoosts)) << "a boost has no coloured label";
    for (size_t i = 0; i < boosts.size(); ++i)
        for (size_t j = i + 1; j < boosts.size(); ++j) {
            if (boosts[i].name.substr(0, boosts[i].name.find(' ')) ==
                boosts[j].name.substr(0, boosts[j].name.find(' ')))
                continue; // one boost in two places
            for (cv::Vision vision : cv::kVisions)
                EXPECT_GE(cv::Difference(boosts[i].colour, boosts[j].colour, vision), kBoostsApart)
                    << boosts[i].name << " against " << boosts[j].name << " with " << cv::Name(vision);
        }
}

TEST_F(BoostColourTest, BoostLabelsAndInterfaceTextsReadOnEveryThemeInEveryVision) {
    std::vector<Named> texts = boosts;
    // The interface's own text colours, as authored on the screen canvas (white is the default).
    Walk([&](engine::Object& o) {
        const auto* t = o.GetComponent<engine::ui::Text>();
        if (!t || t->textId.rfind("gate.", 0) == 0) return;
        for (const Named& n : texts)
            if (n.colour == t->color) return;
        texts.push_back({"text " + o.name(), t->color});
    });
    ASSERT_GT(texts.size(), boosts.size());
    const std::vector<Named> backdrops = Backdrops();
    ASSERT_FALSE(backdrops.empty());
    for (const Named& text : texts) {
        // Every text is drawn with an outline of the opposite brightness (the renderer's rule), so
        // it reads where either the letters or their outline stand apart from the backdrop.
        const engine::Color& c = text.colour;
        const bool light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.6f;
        const engine::Color outline =
            light ? engine::Color{0.06f, 0.08f, 0.14f, 1} : engine::Color{1, 1, 1, 1};
        for (const Named& back : backdrops)
            for (cv::Vision vision : cv::kVisions)
                EXPECT_GE(std::max(cv::Difference(c, back.colour, vision),
                                   cv::Difference(outline, back.colour, vision)),
                          kReadable)
                    << text.name << " on " << back.name << " with " << cv::Name(vision);
    }
}

} // namespace
} // namespace Korvel
