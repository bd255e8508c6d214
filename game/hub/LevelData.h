// LevelData: the record of the current game. It picks the level number of each new game from the
// stored progress (a rematch keeps the number of the level just failed), detects the first touch of
// each game, holds the run's score, duration and earnings, and writes the play statistics when a
// game finishes. LevelManager adds it to its own object on creation and exposes it as `datas`. The
// level number is its face, RunRecord (game/core), which the subsystems below read.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/core/RunRecord.h"

namespace Korvel {

class LevelData : public engine::Component, public RunRecord {
    TB_COMPONENT(LevelData)
public:
    bool bIsFirstTouchOccured = false;
    int32_t nScore = 0;
    float fRunDuration = 0.0f;
    int32_t nCoins = 0;
    int32_t nGems = 0;

    static void DescribeFields(engine::Fields<LevelData>& f);

    // Takes the level number from the store.
    void OnCreate() override;
    void OnActivate() override;
    // The first-touch detector.
    void OnFrame() override;

    void SetCurrentLevel(int nVal) { nLevelNumber = nVal; }
    int GetScore() const { return nScore; }
    void SetScore(int nValue) { nScore = nValue; }
    void IncreaseScore(int nIncOrDec) { nScore += nIncOrDec; }
    // The run's score beats the stored highscore.
    bool IsHighscore() const;
    int GetCoins() const { return nCoins; }
    void SetCoins(int nValue) { nCoins = nValue; }
    void IncreaseCoins(int nIncOrDec) { nCoins += nIncOrDec; }
    int GetGems() const { return nGems; }
    void SetGems(int nValue) { nGems = nValue; }
    void IncreaseGems(int nIncOrDec) { nGems += nIncOrDec; }

    // Stores the won level and advances nLevelNumber.
    void UpdatePlayerStats();
    // Adds the run's coins and gems to the stored counts.
    void SaveEarningsOfCurrentInstance();

private:
    void ResetValues(bool bIncreaseLevel);
    void OnFirstTouchOccured();
    void OnPrepareNewGame(bool bIsRematch);
    void OnFinishGame(bool bWin);
};

} // namespace Korvel
