// The run record: the level number of each game from the stored progress, the statistics written
// when a game finishes, and the first touch of each game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/core/FlowScene.h"

namespace Korvel {
namespace {

class TouchProbe {
public:
    void Touched() { ++touches; }
    int touches = 0;
};

// SetUp is left out on purpose of starting the flow: each test calls StartFirstGame itself, after
// it has put the progress or statistics it needs into the store.
class LevelDataTest : public ::testing::Test {
protected:
    void StartFirstGame() {
        flow.Start();
        flow.Frame();
    }
    testing::FlowScene flow;
};

// A fresh game plays the highest finished level plus one, so an empty store gives 0 + 1 = 1. The
// win stores 1 and moves the record to 2 at once; the next start reads 1 + 1 = 2 again, so the
// level does not advance twice.
TEST_F(LevelDataTest, EmptyStorePlaysLevelOneAndAWinAdvances) {
    StartFirstGame();
    EXPECT_EQ(flow.datas->nLevelNumber, 1);
    flow.motor->FinishGame(true);
    EXPECT_EQ(flow.store.GetInt("Stats_MaxFinishedLevel"), 1);
    EXPECT_EQ(flow.store.GetInt("Stats_LastFinishedLevel"), 1);
    EXPECT_EQ(flow.datas->nLevelNumber, 2) << "advanced inside the finish event";
    flow.motor->StartGameInstantly(false);
    EXPECT_EQ(flow.datas->nLevelNumber, 2);
}

// The flag of StartGameInstantly selects a rematch. With 4 stored the first game is level 5, and a
// loss followed by a rematch stays there.
TEST_F(LevelDataTest, RematchKeepsTheFailedLevel) {
    flow.store.SetInt("Stats_MaxFinishedLevel", 4);
    StartFirstGame();
    EXPECT_EQ(flow.datas->nLevelNumber, 5);
    flow.motor->FinishGame(false);
    flow.motor->StartGameInstantly(true);
    EXPECT_EQ(flow.datas->nLevelNumber, 5);
    flow.datas->nLevelNumber = 9; // a rematch keeps whatever the record holds
    flow.motor->FinishGame(false);
    flow.motor->StartGameInstantly(true);
    EXPECT_EQ(flow.datas->nLevelNumber, 9);
    flow.motor->FinishGame(false);
    // The record still holds 9 here, so getting 5 proves that the number was read from the stored
    // 4 and not carried over.
    flow.motor->StartGameInstantly(false);
    EXPECT_EQ(flow.datas->nLevelNumber, 5) << "a fresh game reads stored + 1";
}

// The finished run's time is added to the stored time, 12.5 + 3.0 = 15.5, while the log line shows
// 12.5, the total before the addition.
TEST_F(LevelDataTest, WonGameLogsAndStoresItsStatistics) {
    flow.store.SetFloat("Stats_TotalPlayDuration", 12.5f);
    StartFirstGame();
    // Set by hand to get an exact duration without running frames.
    flow.datas->fRunDuration = 3.0f;
    flow.ClearLog();
    flow.motor->FinishGame(true);
    // The comparison covers order as well as content: the motor reports the FINISHED state before
    // the record writes its statistics, and the played games count changes before the duration is
    // logged.
    const std::vector<std::string> expected = {
        "<color='cyan'>GameMotor.FinishGame</color>",
        "<color='white'>GameMotor.SetState</color>: FINISHED",
        "UpdatePlayerStats level:1",
        "GameInstanceData: UpdatePlayerStats",
        "<color='blue'>StoragePlayedGamesCountChanged</color>",
        "Total Play Duration: 12.5",
    };
    EXPECT_EQ(flow.lines(), expected) << "score 0 is no highscore";
    EXPECT_EQ(flow.store.GetInt("Stats_PlayedGamesCount"), 1);
    EXPECT_FLOAT_EQ(flow.store.GetFloat("Stats_TotalPlayDuration"), 15.5f);
    EXPECT_FALSE(flow.store.HasKey("Stats_Highscore"));
}

// Compared with a win, the two UpdatePlayerStats lines are missing and no finished level is
// stored, so the record stays on level 1. The game still counts as played.
TEST_F(LevelDataTest, LostGameCountsButStoresNoLevel) {
    StartFirstGame();
    flow.ClearLog();
    flow.motor->FinishGame(false);
    EXPECT_EQ(flow.lines(), (std::vector<std::string>{"<color='cyan'>GameMotor.FinishGame</color>",
                                                      "<color='white'>GameMotor.SetState</color>: FINISHED",
                                                      "<color='blue'>StoragePlayedGamesCountChanged</color>",
                                                      "Total Play Duration: 0"}));
    EXPECT_EQ(flow.store.GetInt("Stats_PlayedGamesCount"), 1);
    EXPECT_FALSE(flow.store.HasKey("Stats_MaxFinishedLevel"));
    EXPECT_EQ(flow.datas->nLevelNumber, 1);
}

TEST_F(LevelDataTest, RunDurationCountsPlayingTimeAfterTheFirstTouchIntoTheStoredTotal) {
    StartFirstGame();
    for (int i = 0; i < 30; ++i)
        flow.Frame(); // waiting for the first touch counts nothing
    EXPECT_EQ(flow.datas->fRunDuration, 0.0f);
    // The press is set up before the scene's frame runs, so this frame is the one that sees the
    // first touch and ends the waiting.
    engine::Input::BeginFrame();
    engine::Input::PointerDown(10.0f, 10.0f);
    flow.Frame();
    for (int i = 0; i < 120; ++i)
        flow.Frame();
    flow.motor->PauseGame();
    // Taken right after pausing, so the next check can ask for exact equality: 60 paused frames
    // may not add even a fraction.
    const float beforePause = flow.datas->fRunDuration;
    for (int i = 0; i < 60; ++i)
        flow.Frame(); // paused: not playing
    EXPECT_EQ(flow.datas->fRunDuration, beforePause);
    // The 120 frames after the touch make about 2 seconds, or 60 frames a second. The tolerance of
    // 0.05 is about three frames, so it does not matter whether the touch frame itself is counted.
    EXPECT_NEAR(beforePause, 2.0f, 0.05f);
    flow.motor->ResumeGame();
    flow.motor->FinishGame(false);
    // Nothing was stored before, so the total must equal this one run's duration.
    EXPECT_NEAR(flow.store.GetFloat("Stats_TotalPlayDuration"), beforePause, 1e-4f);
    // Input is reached through static functions and not through the scene, so the pointer pressed
    // above is released here and not left down.
    engine::Input::BeginFrame();
    engine::Input::PointerUp();
}

TEST_F(LevelDataTest, WonRunAboveTheHighscoreStoresIt) {
    flow.store.SetInt("Stats_Highscore", 10);
    StartFirstGame();
    flow.datas->nScore = 11;
    // Asked before the game finishes, while the stored highscore is still 10 and the score of 11
    // stands above it.
    EXPECT_TRUE(flow.datas->IsHighscore());
    flow.ClearLog();
    flow.motor->FinishGame(true);
    EXPECT_EQ(flow.store.GetInt("Stats_Highscore"), 11);
    EXPECT_TRUE(flow.Logged("<color='blue'>StorageHighscoreChanged</color>"));
}

// The inventory starts empty, so the stored counts equal the run's 3 coins and 2 gems. Both are
// saved, but only the gems produce a change line in the log.
TEST_F(LevelDataTest, EarningsGoToTheInventory) {
    StartFirstGame();
    flow.datas->nCoins = 3;
    flow.datas->nGems = 2;
    flow.ClearLog();
    flow.datas->SaveEarningsOfCurrentInstance();
    EXPECT_EQ(flow.lines(), (std::vector<std::string>{"GameInstanceData: SaveEarningsOfCurrentInstance",
                                                      "<color='blue'>StorageGemsCountChanged</color>"}));
    EXPECT_EQ(flow.store.GetInt("CoinsCount"), 3);
    EXPECT_EQ(flow.store.GetInt("GemsCount"), 2);
}

TEST_F(LevelDataTest, FirstTouchIsRecordedOncePerGameInAnyState) {
    StartFirstGame();
    TouchProbe probe;
    engine::Subscription touched =
        flow.controller->OnFirstTouchOccured.Subscribe<&TouchProbe::Touched>(&probe);
    flow.motor->PauseGame(); // the detector does not look at the game state
    engine::Input::BeginFrame();
    engine::Input::PointerDown(10.0f, 10.0f);
    flow.Frame();
    EXPECT_EQ(probe.touches, 1);
    EXPECT_TRUE(flow.datas->bIsFirstTouchOccured);
    // The release makes the next PointerDown a separate touch and not the first one still held,
    // which is what the check for a single event needs.
    engine::Input::BeginFrame();
    engine::Input::PointerUp();
    flow.Frame();
    engine::Input::BeginFrame();
    engine::Input::PointerDown(20.0f, 20.0f);
    flow.Frame();
    EXPECT_EQ(probe.touches, 1) << "a second touch in the same game records nothing";
    // Starting a game clears the flag, and that is what lets a later press raise the event again.
    flow.motor->StartGameInstantly(false);
    EXPECT_FALSE(flow.datas->bIsFirstTouchOccured);
    // The pointer is still down from the previous game, so it is released first; the press that
    // follows is then a new one and brings the count to 2.
    engine::Input::BeginFrame();
    engine::Input::PointerUp();
    flow.Frame();
    engine::Input::BeginFrame();
    engine::Input::PointerDown(20.0f, 20.0f);
    flow.Frame();
    EXPECT_EQ(probe.touches, 2);
}

// The input frame is advanced five times without a press, so frames alone must not raise the
// event.
TEST_F(LevelDataTest, NoTouchNoFirstTouch) {
    StartFirstGame();
    TouchProbe probe;
    engine::Subscription touched =
        flow.controller->OnFirstTouchOccured.Subscribe<&TouchProbe::Touched>(&probe);
    for (int i = 0; i < 5; ++i) {
        engine::Input::BeginFrame();
        flow.Frame();
    }
    EXPECT_EQ(probe.touches, 0);
}

} // namespace
} // namespace Korvel

namespace Korvel {
namespace {

// A won and a lost game end to end through the level outcome hub, as the runner's win and death
// states end them: the level lifecycle finishes the game and the record writes the statistics.
TEST(LevelOutcomeStatisticsTest, WonThenLostGame) {
    testing::FlowScene flow;
    flow.Start();
    flow.Frame();
    flow.controller->DiamondIncreased(4);
    // From here the hub alone drives the flow. The test never calls FinishGame, so the FINISHED
    // state shows that the level's end reached the motor.
    flow.controller->CompleteLevel();
    EXPECT_EQ(flow.motor->GetState(), GameState::FINISHED);
    EXPECT_EQ(flow.store.GetInt("Stats_MaxFinishedLevel"), 1);
    EXPECT_EQ(flow.store.GetInt("Stats_LastFinishedLevel"), 1);
    EXPECT_EQ(flow.store.GetInt("Stats_PlayedGamesCount"), 1);
    EXPECT_TRUE(flow.store.HasKey("Stats_TotalPlayDuration"));
    // The default of -1 tells a stored 0 apart from a missing key, so the check proves that the
    // earnings were written even though no coins were collected.
    EXPECT_EQ(flow.store.GetInt("CoinsCount", -1), 0) << "the completed level's earnings are saved";
    EXPECT_EQ(flow.store.GetInt("diamond"), 4);

    flow.motor->StartGameInstantly(false);
    EXPECT_EQ(flow.datas->nLevelNumber, 2);
    // The loss raises the played games from 1 to 2 but leaves the highest finished level at 1, the
    // value the win stored.
    flow.controller->FailLevel();
    EXPECT_EQ(flow.motor->GetState(), GameState::FINISHED);
    EXPECT_EQ(flow.store.GetInt("Stats_MaxFinishedLevel"), 1);
    EXPECT_EQ(flow.store.GetInt("Stats_PlayedGamesCount"), 2);
    flow.motor->StartGameInstantly(true);
    EXPECT_EQ(flow.datas->nLevelNumber, 2) << "the rematch replays the failed level";
}

} // namespace
} // namespace Korvel
