// LevelController: the hub of the events of one level (its outcome, stages, first touch and first
// player click, progress, score, diamonds) and the diamond accounting of the game: the diamonds of
// the current run and the total that survives across runs, written to "diamond" whenever it
// changes. LevelManager adds it to its own object on creation and exposes it as `controller`. The
// events, the diamond counts and the calls the subsystems below make of it (failing, completing,
// the first press, diamonds) are its face, LevelOutcome (game/core), defined here.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/core/LevelOutcome.h"

namespace Korvel {

class LevelController : public engine::Component, public LevelOutcome {
    TB_COMPONENT(LevelController)
public:
    static void DescribeFields(engine::Fields<LevelController>& f);

    void OnActivate() override;

    void DrawLevel();

    void CompleteStage(int nStage);
    void ChangeStage(int nStage);
    void ChangeLevel(int nLevel);

    void FirstTouchOccured();
    void ChangeLevelProgressValue(float fMin, float fMax, float fVal);
    void UpdateScoreValue();

    // Read-only views for tests and tools.
    bool IsLevelEnded() const { return isLevelEnded; }
    int32_t CurrentDiamondAmount() const { return currentDiamondAmount; }

private:
    void OnPrepareNewGame(bool bIsRematch);
};

} // namespace Korvel
