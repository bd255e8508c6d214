/*
 * Hands the view's visibility changes to DispatchVisibility, together with the controller itself
 * so that its OnShow and OnHide can answer them, and forwards the play button to the game motor.
 * It keeps no state beyond the view and the screen name.
 */
#include "game/ui/ViewMainController.h"

#include "engine/core/Log.h"
#include "engine/data/Codecs.h"
#include "engine/ui/Operations.h"
#include "engine/ui/View.h"
#include "game/hub/GameMotor.h"
#include "game/ui/ScreenVisit.h"
#include "game/ui/ViewVisibility.h"

namespace Korvel {

void ViewMainController::DescribeFields(engine::Fields<ViewMainController>& f) {
    f.Field("view", &ViewMainController::view);
    f.Field("screenName", &ViewMainController::screenName);
}

void ViewMainController::OnVisibilityChanged(float f) {
    DispatchVisibility(view, f, *this);
}

void ViewMainController::OnShow() {
    engine::Log::Write("<color='green'>ViewMainController OnShow</color>");
    ReportScreenVisit(screenName);
}

void ViewMainController::OnHide() {
    engine::Log::Write("<color='yellow'>ViewMainController OnHide</color>");
}

// Required yields a reference, so there is no quiet way out here as with Instance: a motor is
// expected to exist when the button is pressed.
void ViewMainController::OnButtonPlayClick() {
    GameMotor::Required().StartGame();
}

TB_REGISTER_COMPONENT(ViewMainController, 0)
TB_BIND_OPERATION(ViewMainController, OnVisibilityChanged)
TB_BIND_OPERATION(ViewMainController, OnButtonPlayClick)
TB_BIND_OPERATION(ViewMainController, OnButtonSettingsClick)

} // namespace Korvel
