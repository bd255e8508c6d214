// LevelController: the hub of the events of one level (its outcome, stages, first touch and first
// player click, progress, score, diamonds) and the diamond accounting of the game: the diamonds of
// the current run and the total that survives across runs, written to "diamond" whenever it
// changes. LevelManager adds it to its own object on creation and exposes it as `controller`.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/core/Delegate.h"

namespace Korvel {

class LevelController : public engine::Component {
    TB_COMPONENT(LevelController)
public:
    using OnLevelFailedDelegate = void();
    using OnLevelCompletedDelegate = void();
    using OnLevelDrawDelegate = void();
    using OnStageCompletedDelegate = void(int nStage);
    using OnStageChangedDelegate = void(int nStage);
    using OnLevelChangedDelegate = void(int nLevel);
    using OnFirstTouchOccuredDelegate = void();
    using OnLevelProgressValueChangedDelegate = void(float fMin, float fMax, float fVal);
    using OnScoreValueChangedDelegate = void();
    using OnDiamondAmountChangedDelegate = void(int amount);
    using OnFirstPlayerClick = void();

    // The diamond total; every change is stored under "diamond" at once.
    int32_t totalDiamondAmount = 0;

    EventOf<OnLevelFailedDelegate> OnLevelFailed;
    EventOf<OnLevelCompletedDelegate> OnLevelCompleted;
    EventOf<OnLevelDrawDelegate> OnLevelDraw;
    EventOf<OnStageCompletedDelegate> OnStageCompleted;
    EventOf<OnStageChangedDelegate> OnStageChanged;
    EventOf<OnLevelChangedDelegate> OnLevelChanged;
    EventOf<OnFirstTouchOccuredDelegate> OnFirstTouchOccured;
    EventOf<OnLevelProgressValueChangedDelegate> OnLevelProgressValueChanged;
    EventOf<OnScoreValueChangedDelegate> OnScoreValueUpdated;
    // Always carries the run's count (0 from the prepare-new-game reset).
    EventOf<OnDiamondAmountChangedDelegate> OnDiamondAmountChanged;
    EventOf<OnFirstPlayerClick> OnFirstPlayerClicked;

    static void DescribeFields(engine::Fields<LevelController>& f);

    void OnActivate() override;

    // The first end of a level wins; later ones do nothing until the next prepare-new-game.
    void FailLevel();
    void CompleteLevel();
    void DrawLevel();

    void CompleteStage(int nStage);
    void ChangeStage(int nStage);
    void ChangeLevel(int nLevel);

    void FirstTouchOccured();
    void OnFirstPlayerInput();
    void ChangeLevelProgressValue(float fMin, float fMax, float fVal);
    void UpdateScoreValue();

    // Adds to the run's count and announces it; stored only when the level fails or completes.
    void DiamondIncreased(int amount);
    // Lowers the total and stores it; the caller has checked that the total covers the amount.
    void SpendDiamond(int amount);

    // Read-only views for tests and tools.
    bool IsLevelEnded() const { return isLevelEnded; }
    int32_t CurrentDiamondAmount() const { return currentDiamondAmount; }

private:
    void OnPrepareNewGame(bool bIsRematch);

    bool isLevelEnded = false;
    int32_t currentDiamondAmount = 0;
};

} // namespace Korvel
