/*
 * Counts presses of a trigger and, at the fifth, shows a menu and hides the listed interface
 * elements; closing reverses both. The two paths share open_, which IsOpen reports to other code,
 * and each tells the platform and has the time scale worked out again. The other operations act on
 * the hub, the store or the thrower, and do nothing when the hub or thrower is absent.
 */
#include "game/ui/CheatMenuController.h"

#include "engine/data/Codecs.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Object.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Operations.h"
#include "game/hub/LevelManager.h"
#include "game/player/ProjectileThrower.h"
#include "game/ui/PauseMenuController.h"

namespace Korvel {

namespace {

// Null both without a LevelManager and when it has no controller, so callers need a single test.
LevelController* Hub() {
    LevelManager* level = LevelManager::Instance();
    return level ? level->controller : nullptr;
}

} // namespace

void CheatMenuController::DescribeFields(engine::Fields<CheatMenuController>& f) {
    f.Field("projectileThrower", &CheatMenuController::projectileThrower);
    f.Field("clickCount", &CheatMenuController::clickCount);
    f.Field("cheatMenu", &CheatMenuController::cheatMenu);
    f.Field("otherUIElements", &CheatMenuController::otherUIElements);
}

void CheatMenuController::ActivateCheatMenu() {
    ++clickCount;
    // Presses one to four only count; the fifth makes clickCount 5, which is no longer below the
    // limit, and the reset at the end starts the next round at 0.
    if (clickCount < kPressesToOpen) return;
    if (cheatMenu) cheatMenu->SetActive(true);
    open_ = true;
    engine::Platform::SetDeveloperMenuOpen(true);
    PauseMenuController::UpdateTimeScale(scene());
    for (engine::Object* other : otherUIElements)
        if (other) other->SetActive(false);
    clickCount = 0;
}

void CheatMenuController::DeactivateCheatMenu() {
    if (cheatMenu) cheatMenu->SetActive(false);
    open_ = false;
    engine::Platform::SetDeveloperMenuOpen(false);
    PauseMenuController::UpdateTimeScale(scene());
    for (engine::Object* other : otherUIElements)
        if (other) other->SetActive(true);
}

void CheatMenuController::OnDeactivate() {
    // Going inactive does not pass through DeactivateCheatMenu, so the platform would otherwise
    // still take the menu for open.
    if (open_) engine::Platform::SetDeveloperMenuOpen(false);
}

void CheatMenuController::IncreaseDiamond() {
    if (LevelController* hub = Hub()) hub->DiamondIncreased(kDiamondGift);
}

void CheatMenuController::PassLevel() {
    if (LevelController* hub = Hub()) hub->CompleteLevel();
}

void CheatMenuController::ClearAllStoredKeys() {
    // Reads through StoredValues then give the defaults until a key is written again, for example
    // 1 for "DamageLevel".
    engine::Store().DeleteAll();
}

void CheatMenuController::DualShot() {
    if (projectileThrower) projectileThrower->AddDualShot();
}

void CheatMenuController::SpreadShot() {
    if (projectileThrower) projectileThrower->AddSpreadShot();
}

TB_REGISTER_COMPONENT(CheatMenuController, 0)
TB_BIND_OPERATION(CheatMenuController, ActivateCheatMenu)
TB_BIND_OPERATION(CheatMenuController, DeactivateCheatMenu)
TB_BIND_OPERATION(CheatMenuController, IncreaseDiamond)
TB_BIND_OPERATION(CheatMenuController, PassLevel)
TB_BIND_OPERATION(CheatMenuController, ClearAllStoredKeys)
TB_BIND_OPERATION(CheatMenuController, DualShot)
TB_BIND_OPERATION(CheatMenuController, SpreadShot)

} // namespace Korvel
