/*
 * Turns each change notification into a log line followed by an event. The public methods differ
 * only in their text and event; Announce does the work, collecting the sequence each handler
 * returns and starting it on this manager.
 */
#include "game/storage/StorageEventsManager.h"

#include "engine/core/Log.h"
#include "engine/data/Codecs.h"

namespace Korvel {

// The line is logged even when nobody has subscribed.
void StorageEventsManager::Announce(const char* line, EventOf<engine::Sequence()>& event) {
    engine::Log::Write(line);
    event.Raise([this](engine::Sequence sequence) {
        // A handler may return an empty sequence when it has nothing to run; that one is skipped.
        // The move hands the sequence over to StartSequence.
        if (sequence.valid()) StartSequence(std::move(sequence));
    });
}

void StorageEventsManager::StorageHighscoreChanged() {
    Announce("<color='blue'>StorageHighscoreChanged</color>", OnStorageHighscoreChanged);
}

void StorageEventsManager::StorageCoinsCountChanged() {
    Announce("<color='blue'>StorageCoinsCountChanged</color>", OnStorageCoinsCountChanged);
}

void StorageEventsManager::StorageGemsCountChanged() {
    Announce("<color='blue'>StorageGemsCountChanged</color>", OnStorageGemsCountChanged);
}

void StorageEventsManager::StoragePlayedGamesCountChanged() {
    Announce("<color='blue'>StoragePlayedGamesCountChanged</color>", OnStoragePlayedGamesCountChanged);
}

void StorageEventsManager::StorageMaxUnlockedMilestoneChanged() {
    Announce("<color='blue'>StorageMaxUnlockedMilestoneChanged</color>",
             OnStorageMaxUnlockedMilestoneChanged);
}

TB_REGISTER_SINGLETON(StorageEventsManager, 0)

} // namespace Korvel
