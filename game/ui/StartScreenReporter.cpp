/*
 * Works out on each late frame whether the start screen is up and hands the answer to the
 * platform. An open panel rules it out before anything else is looked at; after that a visible
 * main view is enough, and failing that a playing game whose runner is still idle.
 */
#include "game/ui/StartScreenReporter.h"

#include "engine/data/Codecs.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/View.h"
#include "game/hub/GameMotor.h"
#include "game/player/PlayerController.h"
#include "game/ui/CheatMenuController.h"
#include "game/ui/SettingsMenuController.h"

namespace Korvel {

void StartScreenReporter::DescribeFields(engine::Fields<StartScreenReporter>& f) {
    f.Field("viewMain", &StartScreenReporter::viewMain);
}

void StartScreenReporter::OnLateFrame() {
    engine::Platform::SetStartScreenShown(OnStartScreen());
}

void StartScreenReporter::OnDeactivate() {
    // Without this the platform would keep the last reported answer, perhaps true, after the
    // reports stop.
    engine::Platform::SetStartScreenShown(false);
}

bool StartScreenReporter::OnStartScreen() const {
    const CheatMenuController* developer = scene().FindComponent<CheatMenuController>(true);
    const SettingsMenuController* settings = scene().FindComponent<SettingsMenuController>(true);
    if ((developer && developer->IsOpen()) || (settings && settings->IsOpen())) return false;
    if (viewMain && viewMain->isVisible()) return true;
    const GameMotor* motor = GameMotor::Instance();
    const PlayerController* player = PlayerController::Instance();
    // Both halves are needed: an idle runner in a game that is not playing does not count, nor
    // does a playing game whose runner has left idle.
    return motor && motor->IsPlaying() && player && player->CurrentState == &player->IdleState;
}

TB_REGISTER_COMPONENT(StartScreenReporter, 0)

} // namespace Korvel
