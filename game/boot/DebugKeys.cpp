/*
 * Finds the hub the developer keys act on and turns key presses into level endings; callers test
 * the returned pointer before passing it on as a reference.
 */
#include "game/boot/DebugKeys.h"

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/hub/LevelController.h"
#include "game/hub/LevelManager.h"

namespace Korvel::DebugKeys {

LevelController* HubIfDeveloper() {
    if (!engine::Platform::developerMode()) return nullptr;
    LevelManager* levelManager = LevelManager::Instance();
    return levelManager ? levelManager->controller : nullptr;
}

void TestLevelKeys(LevelController& hub) {
    // L is tested first, so if both keys go down in one frame the failure is the end that counts.
    if (engine::Input::GetKeyDown("l")) hub.FailLevel();
    if (engine::Input::GetKeyDown("w")) hub.CompleteLevel();
}

} // namespace Korvel::DebugKeys
