// The developer's level keys shared by KorvelHelper and LevelDebugger: L fails and W completes the
// current level on the level outcome hub, F grants diamonds. They answer only in developer mode
// (--dev), so a player's stray key never ends a level.
#pragma once

namespace Korvel {

class LevelController;

namespace DebugKeys {

// The hub of the running level, or nullptr outside developer mode or without a level.
LevelController* HubIfDeveloper();
// L then W, tested for this frame's presses.
void TestLevelKeys(LevelController& hub);

} // namespace DebugKeys
} // namespace Korvel
