// StorageEventsManager: announces that a stored statistic or inventory count changed. Each
// announcement writes its log line; each handler returns a timed sequence, which runs as a sequence
// owned by this manager (first step at once, the rest on later frames while the manager is active).
#pragma once

#include "engine/core/Sequence.h"
#include "engine/scene/Component.h"
#include "game/core/Delegate.h"

namespace Korvel {

class StorageEventsManager : public engine::Component {
    TB_COMPONENT(StorageEventsManager)
    TB_SINGLETON(StorageEventsManager)
public:
    // Each handler: engine::Sequence Handler();
    using OnStorageHighscoreChangedDelegate = engine::Sequence();
    using OnStorageCoinsCountChangedDelegate = engine::Sequence();
    using OnStorageGemsCountChangedDelegate = engine::Sequence();
    using OnStoragePlayedGamesCountChangedDelegate = engine::Sequence();
    using OnStorageMaxUnlockedMilestoneChangedDelegate = engine::Sequence();

    EventOf<OnStorageHighscoreChangedDelegate> OnStorageHighscoreChanged;
    EventOf<OnStorageCoinsCountChangedDelegate> OnStorageCoinsCountChanged;
    EventOf<OnStorageGemsCountChangedDelegate> OnStorageGemsCountChanged;
    EventOf<OnStoragePlayedGamesCountChangedDelegate> OnStoragePlayedGamesCountChanged;
    EventOf<OnStorageMaxUnlockedMilestoneChangedDelegate> OnStorageMaxUnlockedMilestoneChanged;

    static void DescribeFields(engine::Fields<StorageEventsManager>&) {}

    void StorageHighscoreChanged();
    void StorageCoinsCountChanged();
    void StorageGemsCountChanged();
    void StoragePlayedGamesCountChanged();
    void StorageMaxUnlockedMilestoneChanged();

private:
    void Announce(const char* line, EventOf<engine::Sequence()>& event);
};

} // namespace Korvel
