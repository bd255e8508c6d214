/*
 * Turns the view's visibility callback into log lines: OnVisibilityChanged hands the value and the
 * controller itself to DispatchVisibility, which picks between OnShow and OnHide.
 */
#include "game/ui/ViewLoadingController.h"

#include "engine/core/Log.h"
#include "engine/data/Codecs.h"
#include "engine/ui/Operations.h"
#include "engine/ui/View.h"
#include "game/ui/ViewVisibility.h"

namespace Korvel {

void ViewLoadingController::DescribeFields(engine::Fields<ViewLoadingController>& f) {
    f.Field("view", &ViewLoadingController::view);
}

void ViewLoadingController::OnVisibilityChanged(float f) {
    // Passing *this lets the shared helper call this class's own handlers, so they must stay
    // accessible to it.
    DispatchVisibility(view, f, *this);
}

void ViewLoadingController::OnShow() {
    engine::Log::Write("<color='green'>ViewLoadingController OnShow</color>");
}

void ViewLoadingController::OnHide() {
    engine::Log::Write("<color='yellow'>ViewLoadingController OnHide</color>");
}

TB_REGISTER_COMPONENT(ViewLoadingController, 0)
TB_BIND_OPERATION(ViewLoadingController, OnVisibilityChanged)

} // namespace Korvel
