/*
 * Polls the shared level keys once a frame and does nothing when DebugKeys returns no hub.
 */
#include "game/boot/LevelDebugger.h"

#include "engine/data/Codecs.h"
#include "game/boot/DebugKeys.h"
#include "game/hub/LevelController.h"

namespace Korvel {

void LevelDebugger::OnFrame() {
    if (LevelController* hub = DebugKeys::HubIfDeveloper()) DebugKeys::TestLevelKeys(*hub);
}

TB_REGISTER_COMPONENT(LevelDebugger, 0)

} // namespace Korvel
