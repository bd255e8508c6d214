// Playing the authored levels: the level scene with the authored runner rig, a runner that throws
// whenever a standing enemy stands ahead on its path, from the first press to the end of the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/EngineScope.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "game/hub/GameMotor.h"
#include "game/hub/LevelManager.h"
#include "game/objects/EnemyController.h"
#include "game/player/PlayerController.h"
#include "game/player/ProjectileThrower.h"

namespace Korvel {
namespace {

const std::string kSource = TB_SOURCE_DIR;

engine::Json ReadJson(const std::string& relative) {
    std::ifstream in(kSource + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return engine::Json::parse(text.str(), nullptr, true, true);
}

// The level scene with the runner rig in place of its plain blade: the rig's templates (its blade
// fills the level's pool) and its runner and camera. With gameObjects, the level objects' own
// templates (assets/scenes/game/objects.json) replace the scene's plain stand-ins as well.
std::string LevelSceneWithRunner(bool gameObjects) {
    engine::Json scene = ReadJson("tests/scenarios/level/level_game.json");
    std::string rigText = ReadJson("tests/scenarios/player/player_rig.json").dump();
    const std::string from = "\"/EndLevelEnemyManager\"", to = "\"/Level/Finish/Gauntlet\"";
    for (size_t at = rigText.find(from); at != std::string::npos; at = rigText.find(from, at))
        rigText.replace(at, from.size(), to);
    const engine::Json rig = engine::Json::parse(rigText);
    engine::Json replacements = rig["templates"];
    if (gameObjects)
        for (const auto& t : ReadJson("assets/scenes/game/objects.json"))
            replacements.push_back(t);
    engine::Json templates = engine::Json::array();
    for (const auto& t : scene["templates"]) {
        const std::string name = t.value("name", "");
        const bool replaced = std::any_of(replacements.begin(), replacements.end(),
                                          [&](const engine::Json& r) { return r.value("name", "") == name; });
        if (!replaced) templates.push_back(t);
    }
    for (const auto& t : replacements)
        templates.push_back(t);
    scene["templates"] = templates;
    for (const auto& o : rig["objects"])
        scene["objects"].push_back(o);
    return scene.dump();
}

class LevelRunTest : public ::testing::Test {
protected:
    engine::EngineScope scope;
    void SetUp() override {
        engine::Random::Seed(7);
        engine::SetStore(&store);
        engine::Log::AddSink(&log);
    }
    void TearDown() override {
        scene.Clear();
        engine::Log::RemoveSink(&log);
    }

    void Load(int level, bool gameObjects = false) {
        store.SetInt("Stats_MaxFinishedLevel", level - 1);
        const engine::LoadResult result = engine::LoadSceneText(LevelSceneWithRunner(gameObjects), scene,
                                                                "level_run.json", {kSource, true});
        ASSERT_TRUE(result.ok) << result.error;
        scene.Start();
        Frame(false);
        runner = PlayerController::Instance();
        ASSERT_NE(runner, nullptr);
        ASSERT_EQ(LevelManager::Instance()->datas->nLevelNumber, level);
    }

    void Frame(bool fingerDown) {
        engine::Input::BeginFrame();
        if (fingerDown && !down_) engine::Input::PointerDown(400.0f, 600.0f);
        if (!fingerDown && down_) engine::Input::PointerUp();
        down_ = fingerDown;
        scene.Frame(1.0 / 60.0);
    }

    // Distance to the nearest standing enemy ahead in the runner's band, or a large number.
    float NearestEnemyAhead() const {
        const float z = runner->transform().position().z;
        float best = 1e9f;
        std::vector<EnemyController*> enemies;
        for (engine::Object* root : scene.roots())
            root->GetComponentsInChildren<EnemyController>(enemies);
        for (EnemyController* e : enemies) {
            const engine::Vec3 p = e->transform().position();
            if (std::abs(p.x) > 1.0f || p.z < z || !e->myCollider || !e->myCollider->enabled()) continue;
            if (e->object().layer() != scene.LayerFromName("Obstacle") && !cutGauntlet) continue;
            best = std::min(best, p.z - z);
        }
        return best;
    }

    // Runs the level: the first press starts the run; afterwards the finger aims while an enemy is
    // near and lets go once the aim has grown for a while.
    std::string Play(int maxFrames) {
        Frame(true);
        Frame(false);
        int held = 0;
        for (int f = 0; f < maxFrames; ++f) {
            const bool idle =
                runner->projectileThrower->CurrentState == &runner->projectileThrower->IdleState;
            bool finger = false;
            if (held > 0 && held < 25)
                finger = true;
            else if (held == 0 && idle && NearestEnemyAhead() < 22.0f)
                finger = true;
            held = finger ? held + 1 : 0;
            Frame(finger);
            if (Count("<color='purple'>LevelEventsManager OnLevelCompleted</color>")) return "won";
            if (Count("<color='purple'>LevelEventsManager OnLevelFailed</color>")) return "failed";
        }
        return "running";
    }

    int Count(const std::string& line) const {
        return static_cast<int>(std::count(log.lines.begin(), log.lines.end(), line));
    }

    engine::MemoryStore store;
    engine::CaptureSink log;
    engine::Scene scene{"game"};
    PlayerController* runner = nullptr;
    bool down_ = false;
    bool cutGauntlet = false; // the bot also throws at the gauntlet's enemies
};

struct RunCase {
    bool gameObjects; // the game's own enemy, gate and diamond templates instead of plain stand-ins
    int level;
    int damageLevel; // the stored damage upgrade
    const char* outcome;
};

// Readable, stable test names in the test list.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << "level " << c.level << ", damage " << c.damageLevel << (c.gameObjects ? ", game templates" : "")
        << ": " << c.outcome;
}

class AuthoredLevelRunTest : public LevelRunTest, public ::testing::WithParamInterface<RunCase> {};

// Early levels teach: they are won with no upgrade. Later ones need the damage upgrade on top of
// their gates, and without it the runner falls on the way.
TEST_P(AuthoredLevelRunTest, EndsAsTheLayoutIntends) {
    const RunCase c = GetParam();
    store.SetInt("DamageLevel", c.damageLevel);
    Load(c.level, c.gameObjects);
    EXPECT_EQ(Play(60 * 90), c.outcome);
    if (std::string(c.outcome) == "won") {
        EXPECT_TRUE(store.HasKey("WinPosZ"));
        EXPECT_GE(store.GetFloat("WinPosZ"), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, AuthoredLevelRunTest,
                         ::testing::Values(RunCase{false, 1, 1, "won"}, RunCase{false, 3, 1, "won"},
                                           RunCase{false, 5, 1, "won"}, RunCase{false, 10, 2, "won"},
                                           RunCase{false, 15, 2, "won"}, RunCase{false, 15, 1, "failed"},
                                           RunCase{true, 1, 1, "won"}, RunCase{true, 5, 1, "won"},
                                           RunCase{true, 15, 2, "won"}));

TEST_F(LevelRunTest, ARunThatCutsDownTheWholeGauntletIsWonAtTheFinishGuard) {
    store.SetInt("DamageLevel", 40);
    cutGauntlet = true;
    Load(1);
    EXPECT_EQ(Play(60 * 90), "won");
    const float guardDistance =
        scene.Find("/Level/Finish/Gauntlet/FinishGuard")->transform().localPosition().z;
    EXPECT_NEAR(store.GetFloat("WinPosZ"), guardDistance, 1.0f);
}

} // namespace
} // namespace Korvel
