// The white flash of a cut enemy: every renderer of the enemy shows the flash colour for the flash's
// duration and then its own colours again (a block of its own, or none); a cut during a flash
// lengthens it and keeps the colours saved at the first; more renderers flashing at once than the
// slots made up front still flash; a new game drops the flashes without touching their renderers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/fx/MeshRenderer.h"
#include "game/cues/FeedbackEvents.h"
#include "game/feedback/HitFeedbackPlayer.h"
#include "tests/game/core/FlowScene.h"

namespace Korvel {
namespace {

const engine::Color kFlash{0.9f, 0.8f, 0.7f, 1.0f};
const engine::Color kBody{0.2f, 0.4f, 0.6f, 1.0f};

class HitFeedbackPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Object& fx = flow.scene.CreateObject("HitFeedback");
        player = fx.AddComponent<HitFeedbackPlayer>();
        player->flashColor = kFlash;
        player->flashDuration = 0.1f; // six frames of 1/60 s
        flow.Start();
        flow.Frame();
    }

    // An enemy of `parts` renderers; the first has its own colour block, the others none.
    engine::Object& Enemy(int parts) {
        engine::Object& enemy = flow.scene.CreateObject("Enemy");
        for (int i = 0; i < parts; ++i) {
            auto* r =
                flow.scene.CreateObject("Part", &enemy.transform()).AddComponent<engine::MeshRenderer>();
            if (i == 0) {
                engine::MaterialPropertyBlock own;
                own.SetColor("_Color", kBody);
                own.SetColor("_RimColor", kFlash);
                r->SetPropertyBlock(own);
            }
        }
        return enemy;
    }
    static std::vector<engine::Renderer*> Parts(engine::Object& enemy) {
        std::vector<engine::Renderer*> parts;
        enemy.GetComponentsInChildren<engine::Renderer>(parts);
        return parts;
    }
    static void Cut(engine::Object& enemy) {
        FeedbackEvents::OnEnemyHit().Raise(EnemyHit{&enemy, engine::Vec3(0.0f), 1, 1, false});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            flow.Frame();
    }
    static bool Flashing(const engine::Renderer& r) {
        return r.HasPropertyBlock() && r.propertyBlock().GetColor("_Color") == kFlash;
    }
    // The colours the enemy's parts had before any cut.
    static void ExpectOwnColours(const std::vector<engine::Renderer*>& parts) {
        ASSERT_FALSE(parts.empty());
        EXPECT_EQ(parts[0]->propertyBlock().GetColor("_Color"), kBody);
        EXPECT_EQ(parts[0]->propertyBlock().GetColor("_RimColor"), kFlash);
        EXPECT_EQ(parts[0]->propertyBlock().colors().size(), 2u);
        for (size_t i = 1; i < parts.size(); ++i)
            EXPECT_FALSE(parts[i]->HasPropertyBlock()) << "part " << i;
    }

    testing::FlowScene flow{false};
    HitFeedbackPlayer* player = nullptr;
};

TEST_F(HitFeedbackPlayerTest, EveryPartFlashesThenGetsItsOwnColoursBack) {
    engine::Object& enemy = Enemy(3);
    const std::vector<engine::Renderer*> parts = Parts(enemy);
    Cut(enemy);
    for (engine::Renderer* r : parts)
        EXPECT_TRUE(Flashing(*r));
    EXPECT_EQ(parts[0]->propertyBlock().GetColor("_RimColor"), kFlash); // the rest of its block stays
    Frames(7);
    ExpectOwnColours(parts);
}

TEST_F(HitFeedbackPlayerTest, ACutDuringAFlashLengthensItAndKeepsTheFirstColours) {
    engine::Object& enemy = Enemy(2);
    const std::vector<engine::Renderer*> parts = Parts(enemy);
    Cut(enemy);
    Frames(4);
    Cut(enemy); // white now: what is saved stays what was there before the first cut
    Frames(4);  // past the first flash's end
    EXPECT_TRUE(Flashing(*parts[0]));
    EXPECT_TRUE(Flashing(*parts[1]));
    Frames(3);
    ExpectOwnColours(parts);
}

TEST_F(HitFeedbackPlayerTest, ManyRenderersFlashingAtOnceAllGetTheirColoursBack) {
    // More parts than the slots made up front, over several enemies cut one frame apart, so that
    // flashes end while others are still running.
    std::vector<std::vector<engine::Renderer*>> enemies;
    for (int e = 0; e < 4; ++e) {
        engine::Object& enemy = Enemy(7);
        enemies.push_back(Parts(enemy));
        Cut(enemy);
        Frames(1);
    }
    for (const auto& parts : enemies)
        EXPECT_TRUE(Flashing(*parts.back()));
    Frames(3);
    EXPECT_FALSE(Flashing(*enemies[0].back())); // the first enemy's flash has ended
    EXPECT_TRUE(Flashing(*enemies[3].back()));
    Frames(4);
    for (const auto& parts : enemies)
        ExpectOwnColours(parts);
    // The slots are reused: the same enemy again flashes and recovers.
    engine::Object& again = Enemy(5);
    const std::vector<engine::Renderer*> parts = Parts(again);
    Cut(again);
    EXPECT_TRUE(Flashing(*parts[4]));
    Frames(7);
    ExpectOwnColours(parts);
}

TEST_F(HitFeedbackPlayerTest, ANewGameDropsTheFlashesAndTheNextCutStillFlashes) {
    engine::Object& enemy = Enemy(2);
    const std::vector<engine::Renderer*> parts = Parts(enemy);
    Cut(enemy);
    flow.motor->OnPrepareNewGame.Raise(false); // the enemies are about to be cleared away
    Frames(7);
    EXPECT_TRUE(Flashing(*parts[0])); // left as it was: nobody restores a renderer on its way out
    engine::Object& next = Enemy(2);
    const std::vector<engine::Renderer*> nextParts = Parts(next);
    Cut(next);
    EXPECT_TRUE(Flashing(*nextParts[0]));
    Frames(7);
    ExpectOwnColours(nextParts);
}

} // namespace
} // namespace Korvel
