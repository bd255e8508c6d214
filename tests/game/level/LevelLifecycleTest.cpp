// The level lifecycle inside the game flow: theme choice and colouring, clearing and rebuilding the
// level on every prepared game, the gauntlet built after the spawner moved the finish, and the end
// of a level.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Random.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/RenderSettings.h"
#include "game/core/IListExtensions.h"
#include "game/level/EndLevelEnemyController.h"
#include "game/level/EndLevelEnemyManager.h"
#include "game/level/ExtensionMethods.h"
#include "game/level/LevelSpawner.h"
#include "game/level/PropertyBlockColorSetter.h"
#include "tests/game/core/FlowScene.h"

namespace Korvel {
namespace {

using engine::Color;
using engine::Color32;

// The base value sets the palettes of two themes apart, so a colour shows which theme it came
// from. The main and rim palettes have the same length because one index is used for both. The
// single obstacle colour leaves nothing to chance: base 100 gives (100, 100, 0).
LevelTheme MakeTheme(uint8_t base) {
    LevelTheme t;
    t.acolGroundColors = {Color32{base, 10, 10, 255}, Color32{base, 20, 20, 255}};
    t.acolSkyboxColors = {Color32{10, base, 10, 255}, Color32{20, base, 20, 255}, Color32{30, base, 30, 255}};
    t.acolCollectibleMainColors = {Color32{255, 0, 0, 255}, Color32{0, 255, 0, 255}, Color32{0, 0, 255, 255}};
    t.acolCollectibleRimColors = {Color32{255, 100, 100, 255}, Color32{100, 255, 100, 255},
                                  Color32{100, 100, 255, 255}};
    t.acolObstacleColors = {Color32{base, base, 0, 255}};
    return t;
}

// The scene owns the material; the reference returned here is what the tests use to read the
// colours written to it.
engine::Material& AddMaterial(engine::Scene& scene, const char* name) {
    auto m = std::make_unique<engine::Material>();
    m->name = name;
    return static_cast<engine::Material&>(scene.AddAsset(std::move(m)));
}

// Preparing a game makes the level manager choose a theme, colour the shared materials, clear its
// holders and have the spawner and the gauntlet fill them again. The fixture wires up these parts,
// and the tests look at the materials, the holders' children and the record afterwards.
class LevelLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes the random draws, such as the theme, repeat from run to run.
        engine::Random::Seed(17);
        engine::Scene& s = flow.scene;
        obstacle = &s.CreateTemplate("Obstacle");
        groupTemplate = &s.CreateTemplate("Group");
        groupTemplate->AddComponent<EndLevelEnemyController>();
        LevelManager& lm = *flow.levelManager;
        lm.trLevelEnvironmentHolder = &s.CreateObject("Environment").transform();
        lm.trLevelPlatformHolder = &s.CreateObject("Platforms").transform();
        lm.aLevelThemes = {MakeTheme(100), MakeTheme(200)};
        ground = &AddMaterial(s, "Ground");
        sky = &AddMaterial(s, "Sky");
        obstacleMaterial = &AddMaterial(s, "Obstacles");
        lm.amatGroundMaterials = {ground};
        lm.skyboxMaterial = sky;
        lm.obstacleWithSameColorInAllSceneMaterial = obstacleMaterial;

        // Level objects come after the managers in the scene, as authored.
        engine::Object& level = s.CreateObject("Level");
        finish = &s.CreateObject("Finish", &level.transform());
        // Being a child of the finish, the gauntlet moves along when the spawner moves the finish
        // to the end of the level.
        engine::Object& gauntletObject = s.CreateObject("Gauntlet", &finish->transform());
        gauntlet = gauntletObject.AddComponent<EndLevelEnemyManager>();
        gauntlet->endLevelChunkToSpawn = groupTemplate;
        spawner = s.CreateObject("Spawner", &level.transform()).AddComponent<LevelSpawner>();
        spawner->endLevelParentObject = finish;
        auto layout = std::make_unique<LevelSpawnerData>();
        layout->name = "Layout";
        // Five chunks with three slots each, the middle one empty, so a level has 5 * 2 = 10
        // obstacles.
        layout->levelChunks = std::vector<LevelChunk>(5, LevelChunk{{obstacle, nullptr, obstacle}, 0.0f});
        LevelSpawnerData& added = static_cast<LevelSpawnerData&>(s.AddAsset(std::move(layout)));
        // The same layout is listed twice, so the obstacle count does not depend on which entry a
        // level uses.
        spawner->levels = {&added, &added};

        // The diamond's setter keeps its default choice and takes a collectible colour, while the
        // rock's setter is switched to the obstacle colour. Together they cover both ways of
        // picking from the theme.
        collectible = &s.CreateObject("Diamond");
        collectible->AddComponent<engine::MeshRenderer>();
        collectibleSetter = collectible->AddComponent<PropertyBlockColorSetter>();
        engine::Object& rock = s.CreateObject("Rock");
        rock.AddComponent<engine::MeshRenderer>();
        obstacleSetter = rock.AddComponent<PropertyBlockColorSetter>();
        obstacleSetter->objectColorToChoose = PropertyBlockColorSetter::WhichColorToChoose::Obstacle;
    }

    // Kept apart from SetUp so that a test can still change the themes, the materials or the
    // stored progress before the first level is built.
    void StartFirstGame() {
        flow.Start();
        flow.Frame();
    }

    testing::FlowScene flow;
    engine::Object* obstacle = nullptr;
    engine::Object* groupTemplate = nullptr;
    engine::Object* finish = nullptr;
    engine::Object* collectible = nullptr;
    engine::Material* ground = nullptr;
    engine::Material* sky = nullptr;
    engine::Material* obstacleMaterial = nullptr;
    EndLevelEnemyManager* gauntlet = nullptr;
    LevelSpawner* spawner = nullptr;
    PropertyBlockColorSetter* collectibleSetter = nullptr;
    PropertyBlockColorSetter* obstacleSetter = nullptr;
};

TEST_F(LevelLifecycleTest, LevelOneShowsTheSecondSkyColourOnSkyAndFog) {
    StartFirstGame();
    ASSERT_EQ(flow.datas->nLevelNumber, 1);
    const LevelTheme& theme = flow.levelManager->chosenlevelTheme;
    // Level 1 takes index 1 of the sky palette, so a theme with base 100 shows (20, 100, 20). Sky
    // and fog must get the same colour.
    const Color expected = theme.acolSkyboxColors[1].ToColor();
    EXPECT_EQ(sky->GetColor("_TintColor"), expected);
    EXPECT_EQ(engine::RenderSettings::Of(flow.scene).fogColor, expected);
    EXPECT_EQ(obstacleMaterial->GetColor("_Color"), theme.acolObstacleColors[0].ToColor());
    // The ground colour is drawn from the palette, so either of its two entries is right.
    const Color groundColor = ground->GetColor("_Color");
    EXPECT_TRUE(groundColor == theme.acolGroundColors[0].ToColor() ||
                groundColor == theme.acolGroundColors[1].ToColor());

    // The order of the indexes is not fixed, so a copy is sorted. The result shows that each of
    // the three colours occurs exactly once and none is lost or doubled.
    std::vector<int32_t> indexes = flow.levelManager->collectibleColorIndexes;
    std::sort(indexes.begin(), indexes.end());
    EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 2}));
}

TEST_F(LevelLifecycleTest, SettersTakeTheirColoursFromTheChosenTheme) {
    StartFirstGame();
    const LevelTheme& theme = flow.levelManager->chosenlevelTheme;
    const int32_t index = collectibleSetter->chosenColorIndex;
    // The index becomes a size_t below, and there -1 would turn into a huge number, so the test
    // must stop before the palette is read.
    ASSERT_GE(index, 0);
    const Color main = theme.acolCollectibleMainColors[static_cast<size_t>(index)].ToColor();
    EXPECT_EQ(collectibleSetter->mainColor(), main);
    EXPECT_EQ(collectibleSetter->rimColor,
              theme.acolCollectibleRimColors[static_cast<size_t>(index)].ToColor());
    EXPECT_EQ(collectibleSetter->highlightColor, main);
    const auto* renderer = collectible->GetComponent<engine::MeshRenderer>();
    // Read back through the renderer, which shows that the setter's colours arrive there and are
    // not just kept in its own fields. "_SColor" is the main colour with its brightness changed to
    // 0.6.
    EXPECT_EQ(renderer->ResolveColor("_Color"), main);
    EXPECT_EQ(renderer->ResolveColor("_SColor"), ExtensionMethods::ChangeBrightnessTo(main, 0.6f));

    // A setter that uses the obstacle colour draws no collectible index and keeps -1. It has no
    // rim palette either, so its rim is derived from the main colour with the saturation changed
    // to 0.25.
    EXPECT_EQ(obstacleSetter->chosenColorIndex, -1);
    EXPECT_EQ(obstacleSetter->mainColor(), theme.acolObstacleColors[0].ToColor());
    EXPECT_EQ(obstacleSetter->rimColor,
              ExtensionMethods::ChangeSaturationTo(obstacleSetter->mainColor(), 0.25f));
}

TEST_F(LevelLifecycleTest, AnEmptyDrawnThemeFallsBackToTheFirst) {
    // Only the first of the four themes has colours. Eight games are checked, so that draws of an
    // empty theme occur among them and the fallback is really used.
    flow.levelManager->aLevelThemes = {MakeTheme(100), LevelTheme{}, LevelTheme{}, LevelTheme{}};
    StartFirstGame();
    for (int game = 0; game < 8; ++game) {
        EXPECT_EQ(flow.levelManager->chosenlevelTheme.acolObstacleColors, MakeTheme(100).acolObstacleColors);
        flow.motor->PrepareNewGame(false);
        flow.motor->StartGame();
        flow.Frame();
    }
}

TEST_F(LevelLifecycleTest, EmptyPalettesLeaveTheSharedColoursAsTheyWere) {
    LevelTheme sparse = MakeTheme(100);
    sparse.acolGroundColors.clear();
    sparse.acolSkyboxColors.clear();
    sparse.acolObstacleColors.clear();
    // A single theme leaves nothing else to draw, so each colouring step meets the empty palettes.
    // Its collectible palettes stay filled.
    flow.levelManager->aLevelThemes = {sparse};
    // This colour is in none of the test palettes, so any write to a shared material or to the fog
    // would show.
    const Color before{0.25f, 0.5f, 0.75f, 1.0f};
    ground->SetColor("_Color", before);
    sky->SetColor("_TintColor", before);
    obstacleMaterial->SetColor("_Color", before);
    engine::RenderSettings::Of(flow.scene).fogColor = before;
    StartFirstGame();
    EXPECT_EQ(ground->GetColor("_Color"), before);
    EXPECT_EQ(sky->GetColor("_TintColor"), before);
    EXPECT_EQ(obstacleMaterial->GetColor("_Color"), before);
    EXPECT_EQ(engine::RenderSettings::Of(flow.scene).fogColor, before);
}

TEST_F(LevelLifecycleTest, EveryPreparedGameClearsTheOldLevelAndBuildsTheNext) {
    flow.store.SetInt("Stats_MaxFinishedLevel", 4);
    StartFirstGame();
    EXPECT_EQ(flow.levelManager->CurrentBuildLevel(), 5);
    // The log line has more text in front of this part, so only its end is compared.
    EXPECT_TRUE(std::any_of(flow.lines().begin(), flow.lines().end(), [](const std::string& l) {
        return l.ends_with(" <color='white'>Current Level</color>: 5");
    }));
    engine::Transform* environment = flow.levelManager->trLevelEnvironmentHolder;
    // Stands for a leftover platform of the first level; the check at the end shows that the
    // platform holder is cleared as well as the environment.
    flow.scene.CreateObject("Slab", flow.levelManager->trLevelPlatformHolder);
    EXPECT_EQ(environment->childCount(), 10 + 3); // five chunks of two, three gauntlet groups
    EXPECT_FLOAT_EQ(finish->transform().position().z, 120.0f);
    // The third group stands at 120 + 2 * 4 = 128. Had the gauntlet been built before the spawner
    // moved the finish away from the origin, it would stand at 8.
    EXPECT_FLOAT_EQ(gauntlet->endLevelEnemies[2]->transform().position().z, 128.0f);

    flow.motor->FinishGame(false);
    flow.motor->PrepareNewGame(true);
    // The old level's 13 children and the new level's 13 are both counted here. Code that runs
    // right after a prepare must not take the holder's children for the new level alone.
    EXPECT_EQ(environment->childCount(),
              26); // destruction is deferred: both levels stand until the frame ends
    flow.Frame();
    EXPECT_EQ(environment->childCount(), 13);
    // The list of groups is replaced at once and, unlike the holder, never mixes the two levels.
    EXPECT_EQ(gauntlet->endLevelEnemies.size(), 3u);
    EXPECT_EQ(flow.levelManager->trLevelPlatformHolder->childCount(), 0);
}

// Failing drops the score from 12 to 0 and leaves the level number at 1. Completing the next game
// moves it to 2, so both ends finish the game but only the win advances.
TEST_F(LevelLifecycleTest, AFailedLevelZeroesTheScoreAndFinishesTheGame) {
    StartFirstGame();
    flow.datas->nScore = 12;
    flow.controller->FailLevel();
    EXPECT_EQ(flow.datas->nScore, 0);
    EXPECT_EQ(flow.motor->GetState(), GameState::FINISHED);
    EXPECT_EQ(flow.datas->nLevelNumber, 1);

    flow.motor->StartGameInstantly(false);
    flow.Frame();
    flow.controller->CompleteLevel();
    EXPECT_EQ(flow.motor->GetState(), GameState::FINISHED);
    EXPECT_EQ(flow.datas->nLevelNumber, 2); // advanced inside the finish
}

} // namespace
} // namespace Korvel
