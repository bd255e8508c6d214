// Background scene loads: progress by fixed steps up to 0.9, held there until activation is
// allowed, then the new scene replaces the old one; a load that fails leaves the old one running.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/EngineScope.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoading.h"

namespace {

using engine::SceneManager;

// Every test starts with one in-memory scene, "boot", and a reader that builds scenes by name
// without touching the disk. Nothing loads by itself: a test asks SceneManager for a scene and
// then calls Frame() by hand, so progress is counted in frames and not in elapsed time.
class SceneLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Returning false with error filled is how a reader refuses a scene. Otherwise the root
        // object takes the scene's name, so "game" yields the "/gameRoot" looked up later.
        SceneManager::SetSceneReader([](const std::string& name, engine::Scene& scene, std::string& error) {
            if (name == "broken") {
                error = "assets/scenes/broken.json: /objects: expected a list";
                return false;
            }
            scene.CreateObject(name + "Root");
            return true;
        });
        SceneManager::Adopt(std::make_unique<engine::Scene>("boot"));
    }
    // The reader is set through a static call and would otherwise stay in place for tests that run
    // afterwards.
    void TearDown() override { SceneManager::SetSceneReader(nullptr); }

    static void Frame() {
        engine::Time::BeginFrame(1.0 / 60.0);
        SceneManager::Frame();
    }
};

TEST_F(SceneLoadingTest, ProgressClimbsToNinetyPercentAndWaitsForActivation) {
    auto load = SceneManager::LoadSceneAsync("game");
    load->allowSceneActivation = false;
    EXPECT_EQ(load->progress(), 0.0f);
    // Each frame adds a tenth, so frame 9 reaches 0.9. The comparison tolerates rounding because
    // these fractions have no exact float form.
    for (int frame = 1; frame <= 9; ++frame) {
        Frame();
        EXPECT_FLOAT_EQ(load->progress(), static_cast<float>(frame) / 10.0f) << "frame " << frame;
    }
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    ASSERT_EQ(SceneManager::activeScene()->name(), "boot");

    load->allowSceneActivation = true;
    // A single frame after permission is enough to swap the scenes and finish the load.
    Frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.0f);
    ASSERT_EQ(SceneManager::scenes().size(), 1u);
    engine::Scene* game = SceneManager::activeScene();
    EXPECT_EQ(game->name(), "game");
    EXPECT_TRUE(game->started());
    EXPECT_EQ(game->frameNumber(), 1); // the new scene runs the frame it starts in
    EXPECT_NE(game->Find("/gameRoot"), nullptr);
}

TEST_F(SceneLoadingTest, AFailedLoadKeepsTheCurrentSceneAndReportsTheMessage) {
    auto load = SceneManager::LoadSceneAsync("broken");
    Frame();
    EXPECT_TRUE(load->failed());
    EXPECT_FALSE(load->isDone());
    EXPECT_TRUE(SceneManager::failed());
    EXPECT_EQ(SceneManager::error(), "assets/scenes/broken.json: /objects: expected a list");
    EXPECT_EQ(SceneManager::activeScene()->name(), "boot");

    std::string error;
    // The direct load goes through the same reader but hands the message back to its caller. The
    // failures before it must not stop the later load of "game".
    EXPECT_FALSE(SceneManager::Load("broken", error));
    EXPECT_EQ(error, "assets/scenes/broken.json: /objects: expected a list");
    EXPECT_TRUE(SceneManager::Load("game", error));
    EXPECT_EQ(SceneManager::activeScene()->name(), "game");
}

} // namespace
