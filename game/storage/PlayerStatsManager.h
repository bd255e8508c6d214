// PlayerStatsManager: the play statistics in the key-value store (levels won, highscore, games
// played, total play duration, tutorial and milestone counters). Every operation reads or writes
// the store at the moment of the call; the private mirrors only show the stored values in tools.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace Korvel {

class PlayerStatsManager : public engine::Component {
    TB_COMPONENT(PlayerStatsManager)
    TB_SINGLETON(PlayerStatsManager)
public:
    static void DescribeFields(engine::Fields<PlayerStatsManager>& f);

    void OnFirstFrame() override { UpdateDebugInfo(); }

    int GetMaxFinishedLevel() const;
    void SetMaxFinishedLevel(int nVal);
    int GetLastFinishedLevel() const;
    void SetLastFinishedLevel(int nVal);
    int GetHighscore() const;
    bool IsHighscore(int nValue) const;
    void UpdateIfHighscore(int nValue);
    void IncreasePlayedGamesCount();
    int GetPlayedGamesCount() const;
    void IncreaseTotalPlayDuration(float fValue);
    float GetTotalPlayDuration() const;
    int GetMaxUnlockedMilestone() const;
    void SetMaxUnlockedMilestone(int nVal);
    void IncreaseMaxUnlockedMilestone();
    int GetTutorialPlayed() const;
    void SetTutorialPlayed(int nPlayed);
    void UpdateDebugInfo();

private:
    int32_t nHighscore = 0;
    int32_t nMaxFinishedLevel = 0;
    int32_t nLastFinishedLevel = 0;
};

} // namespace Korvel
