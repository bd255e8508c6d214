/*
 * Forwards the view's visibility reports to DispatchVisibility, which calls OnShow or OnHide on
 * this controller once a show or a hide has completed. OnShow then reports the visit under
 * screenName.
 */
#include "game/ui/ViewSettingsController.h"

#include "engine/data/Codecs.h"
#include "engine/ui/Operations.h"
#include "engine/ui/View.h"
#include "game/ui/ScreenVisit.h"
#include "game/ui/ViewVisibility.h"

namespace Korvel {

void ViewSettingsController::DescribeFields(engine::Fields<ViewSettingsController>& f) {
    f.Field("view", &ViewSettingsController::view);
    f.Field("screenName", &ViewSettingsController::screenName);
}

void ViewSettingsController::OnVisibilityChanged(float f) {
    DispatchVisibility(view, f, *this);
}

void ViewSettingsController::OnShow() {
    ReportScreenVisit(screenName);
}

// OnShow and OnHide need no binding, because DispatchVisibility calls them directly; the callbacks
// bound below are the visibility report and the button handlers.
TB_REGISTER_COMPONENT(ViewSettingsController, 0)
TB_BIND_OPERATION(ViewSettingsController, OnVisibilityChanged)
TB_BIND_OPERATION(ViewSettingsController, OnButtonSettingsClick)
TB_BIND_OPERATION(ViewSettingsController, OnButtonSFXClick)
TB_BIND_OPERATION(ViewSettingsController, OnButtonHapticsClick)
TB_BIND_OPERATION(ViewSettingsController, OnButtonInfoClick)

} // namespace Korvel
