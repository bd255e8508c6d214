// The authored runner rig, camera rig and blade template (tests/scenarios/player/player_rig.json)
// load into a small game scene and play: a press starts the run, a hold and release throws the
// blade and it comes back, the camera trails the runner, a standing obstacle fails the level.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/data/SceneLoader.h"
#include "tests/game/player/PlayerRig.h"

namespace {

// Builds a complete scene as JSON around the rig file and loads it the way an authored scene is
// loaded, so the rig's data is tested together with the components it names. Load turns the text
// into live objects, starts them and runs the first frame, and the tests then play with pointer
// input. PlayerRig serves here for its scene, log and frame helpers only; its Build is not called,
// so the component pointers used come from the loaded runner.
engine::Json SceneAroundRig(float obstacleZ) {
    std::ifstream in(std::string(TB_SOURCE_DIR) + "/tests/scenarios/player/player_rig.json");
    std::stringstream text;
    text << in.rdbuf();
    // The last two arguments make malformed text throw and let the file contain comments. A file
    // that cannot be opened gives empty text, which throws here as well.
    const engine::Json rig = engine::Json::parse(text.str(), nullptr, true, true);
    // The pool's entry comes from the rig file, so blade template and pool stay together. The file
    // must have "pool", "templates" and "objects", because a missing key may not be read from a
    // const value.
    engine::Json managers = {
        {"name", "Managers"},
        {"children",
         {{{"name", "GameMotor"}, {"components", {{{"type", "GameMotor"}}}}},
          {{"name", "LevelManager"}, {"components", {{{"type", "LevelManager"}}}}},
          {{"name", "UpgradesManager"}, {"components", {{{"type", "UpgradesManager"}}}}},
          {{"name", "Pool"},
           {"components",
            {{{"type", "PoolingManager"}, {"fields", {{"listObjectsToPool", {rig["pool"]}}}}}}}}}}};
    engine::Json path = {
        {"name", "LevelPath"},
        {"components",
         {{{"type", "PathSpline"},
           {"fields",
            {{"points",
              {{{"position", {0, 0, 0}}}, {{"position", {0, 0, 60}}}, {{"position", {0, 0, 120}}}}}}}}}}};
    engine::Json wall = {{"name", "Wall"},
                         {"layer", "Obstacle"},
                         {"position", {0, 0, obstacleZ}},
                         {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {2, 2, 0.5}}}}}}}};
    // The ignore pairs are spelled as arrays because a braced list of pairs that each begin with a
    // string would become an object, with "Player" and "Blade" as keys.
    engine::Json scene = {{"layers", {"Default", "Player", "Blade", "Obstacle", "LevelFinish", "Gate"}},
                          {"collision",
                           {{"ignore", engine::Json::array({engine::Json::array({"Player", "Blade"}),
                                                            engine::Json::array({"Blade", "Blade"})})}}},
                          {"templates", rig["templates"]},
                          {"objects", {managers, path, {{"name", "EndLevelEnemyManager"}}, wall}}};
    // The rig's objects are appended one by one, after the managers, the path and the wall, to
    // keep a single flat list.
    for (const auto& o : rig["objects"])
        scene["objects"].push_back(o);
    return scene;
}

class PlayerSceneTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this helper; the calling test would carry on.
    void Load(float obstacleZ) {
        const engine::LoadResult result =
            engine::LoadSceneText(SceneAroundRig(obstacleZ).dump(), rig.scene, "player_rig.json");
        ASSERT_TRUE(result.ok) << result.error;
        rig.scene.Start();
        // Looked up after Start, from the loaded scene, since the rig's own runner pointer is null
        // here.
        runner = Korvel::PlayerController::Instance();
        ASSERT_NE(runner, nullptr);
        thrower = runner->projectileThrower;
        rig.Frame();
    }
    PlayerTest::PlayerRig rig;
    Korvel::PlayerController* runner = nullptr;
    Korvel::ProjectileThrower* thrower = nullptr;
};

TEST_F(PlayerSceneTest, PressRunsHoldAndReleaseThrowsAndTheCameraTrails) {
    // The whole test runs for some 265 frames, about 31 units, so a wall at 100 stays out of
    // reach.
    Load(100.0f);
    ASSERT_EQ(thrower->objectsToThrow.size(), 1u);
    EXPECT_EQ(runner->CurrentState, &runner->IdleState);
    rig.Press();
    EXPECT_EQ(runner->CurrentState, &runner->RunState);
    rig.Frames(20);
    rig.Release();
    EXPECT_EQ(thrower->CurrentState, &thrower->ThrowedState);
    // Two waits of 120 frames, one frame for the change of state, and one spare frame for each of
    // the two float countdowns: 243.
    rig.Frames(243);
    EXPECT_EQ(thrower->CurrentState, &thrower->IdleState);
    EXPECT_EQ(rig.Lines("Projectile entered PullState"), 1);

    engine::Object* cameraRig = rig.scene.FindObjectByName("CameraRig");
    auto* camera = cameraRig->GetComponent<Korvel::CameraController>();
    const engine::Vec3 goal = runner->transform().position() + camera->StartOffset();
    // The camera is smoothed and lags by a little under a unit at running speed, hence the wide
    // tolerance.
    EXPECT_NEAR(cameraRig->transform().position().z, goal.z, 1.0f);

    Korvel::GameMotor::Instance()->StartGameInstantly(false);
    EXPECT_EQ(cameraRig->transform().position(), camera->StartPosition());
    EXPECT_FALSE(runner->bIsEnabled);
}

TEST_F(PlayerSceneTest, AStandingObstacleFailsTheLevel) {
    Load(8.0f);
    rig.Press();
    // 90 frames cover up to 10.5 units, enough to reach the wall at 8.
    rig.Frames(90);
    EXPECT_EQ(runner->CurrentState, &runner->DeadState);
    EXPECT_EQ(rig.Lines("<color='purple'>LevelEventsManager OnLevelFailed</color>"), 1);
}

} // namespace
