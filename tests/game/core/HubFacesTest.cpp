// The faces the subsystems below the hubs reach them through (game/core GamePhases, LevelOutcome,
// RunRecord; game/level LevelScenery; game/upgrades RunnerUpgradeEffect) answer the very instance
// the hub's own accessor gives in the running scene, and nothing once the scene has none: a face
// left unbound, or bound to another object, would quietly cut the runner, the level or the
// upgrades off from the game.
#include <gtest/gtest.h>

#include "game/core/GamePhases.h"
#include "game/core/LevelOutcome.h"
#include "game/core/RunRecord.h"
#include "game/level/LevelScenery.h"
#include "game/player/PlayerController.h"
#include "game/upgrades/RunnerUpgradeEffect.h"
#include "tests/game/core/FlowScene.h"

namespace Korvel {
namespace {

void ExpectNoFaceAnswers() {
    EXPECT_EQ(GamePhases::Current(), nullptr);
    EXPECT_EQ(LevelOutcome::Current(), nullptr);
    EXPECT_EQ(RunRecord::Current(), nullptr);
    EXPECT_EQ(LevelScenery::Current(), nullptr);
    EXPECT_EQ(RunnerUpgradeEffect::Current(), nullptr);
}

TEST(HubFacesTest, EachFaceAnswersTheLiveHubOfTheSceneAndNothingWithoutOne) {
    {
        testing::FlowScene flow;
        flow.Start();
        ASSERT_NE(flow.controller, nullptr);
        ASSERT_NE(flow.datas, nullptr);

        EXPECT_EQ(GamePhases::Current(), static_cast<GamePhases*>(GameMotor::Instance()));
        EXPECT_EQ(GamePhases::Current(), static_cast<GamePhases*>(flow.motor));
        EXPECT_EQ(LevelOutcome::Current(), static_cast<LevelOutcome*>(flow.controller));
        EXPECT_EQ(RunRecord::Current(), static_cast<RunRecord*>(flow.datas));
        EXPECT_EQ(LevelScenery::Current(), static_cast<LevelScenery*>(flow.levelManager));
        EXPECT_EQ(RunnerUpgradeEffect::Current(), nullptr); // no runner in this scene

        // What a subsystem reads through a face is the hub's own state.
        flow.Frame(); // the level manager starts the first game
        EXPECT_TRUE(GamePhases::Current()->IsPlaying());
        EXPECT_EQ(GamePhases::Current()->GetState(), flow.motor->gameState);
        EXPECT_EQ(RunRecord::Current()->GetCurrentLevel(), flow.datas->nLevelNumber);
    }
    ExpectNoFaceAnswers();
}

TEST(HubFacesTest, WithoutTheLevelManagerOnlyTheStateMachineAndTheRunnerAnswer) {
    testing::FlowScene flow(false);
    PlayerController* runner = flow.scene.CreateObject("Player").AddComponent<PlayerController>();
    flow.Start();
    EXPECT_EQ(GamePhases::Current(), static_cast<GamePhases*>(flow.motor));
    EXPECT_EQ(RunnerUpgradeEffect::Current(), static_cast<RunnerUpgradeEffect*>(runner));
    EXPECT_EQ(LevelOutcome::Current(), nullptr);
    EXPECT_EQ(RunRecord::Current(), nullptr);
    EXPECT_EQ(LevelScenery::Current(), nullptr);
}

} // namespace
} // namespace Korvel
