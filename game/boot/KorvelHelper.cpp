/*
 * Adds a diamond grant to the shared level keys, polled each frame, and lets other code complete
 * the level through WinLevel.
 */
#include "game/boot/KorvelHelper.h"

#include "engine/data/Codecs.h"
#include "engine/input/Input.h"
#include "game/boot/DebugKeys.h"
#include "game/hub/LevelController.h"
#include "game/hub/LevelManager.h"

namespace Korvel {

void KorvelHelper::WinLevel() {
    LevelManager* levelManager = LevelManager::Instance();
    // This does not go through HubIfDeveloper, so it also works outside developer mode.
    if (levelManager && levelManager->controller) levelManager->controller->CompleteLevel();
}

void KorvelHelper::OnFrame() {
    LevelController* hub = DebugKeys::HubIfDeveloper();
    if (!hub) return;
    DebugKeys::TestLevelKeys(*hub);
    if (engine::Input::GetKeyDown("f")) hub->DiamondIncreased(kDiamondGrant);
}

TB_REGISTER_SINGLETON(KorvelHelper, 0)

} // namespace Korvel
