// The camera rig: the authored offset kept behind the running runner, the delayed shake and the
// snap back to the authored pose at a new game.
#include <gtest/gtest.h>

#include "engine/tween/TweenSystem.h"
#include "tests/game/player/PlayerRig.h"

namespace {

TEST(CameraControllerTest, TrailsTheRunnerAndSnapsBackOnANewGame) {
    PlayerTest::PlayerRig rig;
    rig.Start();
    const engine::Vec3 offset = rig.camera->StartOffset();
    EXPECT_NEAR(offset.z, -10.0f, 1e-3f); // rig at z -8, runner at 2 % of the 100-unit path
    rig.Press();
    rig.Frames(120);
    const engine::Vec3 goal = rig.player->transform().position() + offset;
    const engine::Vec3 at = rig.cameraRig->transform().position();
    EXPECT_NEAR(at.x, goal.x, 1e-3f);
    EXPECT_NEAR(at.y, goal.y, 1e-3f);
    EXPECT_LT(at.z, goal.z); // about 0.1 s behind a runner at 7 units per second
    EXPECT_GT(at.z, goal.z - 1.0f);

    rig.camera->ShakeCamera(0.0f, 0.5f, 3.0f, 100, 100.0f, true);
    auto& tweens = engine::TweenSystem::Of(rig.scene);
    EXPECT_EQ(tweens.activeCount(), 0u); // starts one frame later
    rig.Frame();
    EXPECT_EQ(tweens.activeCount(), 1u);

    rig.cameraRig->transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    rig.motor->StartGameInstantly(false);
    EXPECT_EQ(tweens.activeCount(), 0u);
    EXPECT_EQ(rig.cameraRig->transform().position(), rig.camera->StartPosition());
    EXPECT_NEAR(rig.cameraRig->transform().localEulerAngles().x, 25.0f, 1e-3f);
    EXPECT_NEAR(rig.cameraRig->transform().localEulerAngles().y, 0.0f, 1e-3f);
    engine::Object* lens = rig.scene.FindObjectByName("MainCamera");
    EXPECT_NEAR(glm::length(lens->transform().localPosition()), 0.0f, 1e-4f);
}

} // namespace
