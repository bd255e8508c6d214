// LevelOutcome: what the subsystems below the hubs use of the level outcome hub (LevelController,
// game/hub): the events of one level, which they subscribe to, the diamond total, and the calls
// that end a level, report the first press and move diamonds. LevelController is it: those calls
// and Current() (the live level's hub, the same one LevelManager exposes as `controller`) are
// defined with the rest of the hub in game/hub/LevelController.cpp.
#pragma once

#include <cstdint>

#include "game/core/Delegate.h"

namespace Korvel {

class LevelOutcome {
public:
    // The live LevelController of the running scene, nullptr while there is none; defined by LevelController
    // (game/hub/LevelController.cpp), which the lower folders' code links with but never includes.
    static LevelOutcome* Current();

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

    // The first end of a level wins; later ones do nothing until the next prepare-new-game.
    void FailLevel();
    void CompleteLevel();
    // The runner's first press of a game (raises OnFirstPlayerClicked).
    void OnFirstPlayerInput();
    // Adds to the run's count and announces it; stored only when the level fails or completes.
    void DiamondIncreased(int amount);
    // Lowers the total and stores it; the caller has checked that the total covers the amount.
    void SpendDiamond(int amount);

protected:
    ~LevelOutcome() = default;

    bool isLevelEnded = false;
    int32_t currentDiamondAmount = 0;
};

} // namespace Korvel
