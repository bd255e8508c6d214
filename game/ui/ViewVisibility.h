// The rule every view controller applies to its view's visibility callback: a report of 1 while the
// view is fully visible means it has finished showing, a report of 0 while it is not visible means
// it has finished hiding; every report in between (and a 1 that arrives while still showing) is
// ignored.
#pragma once

namespace engine::ui {
class View;
}

namespace Korvel {

enum class VisibilityStep { None, Shown, Hidden };

VisibilityStep ClassifyVisibility(const engine::ui::View* view, float f);

// Calls the controller's OnShow or OnHide when the report completes a show or a hide.
template <class Controller>
void DispatchVisibility(const engine::ui::View* view, float f, Controller& controller) {
    switch (ClassifyVisibility(view, f)) {
    case VisibilityStep::Shown:
        controller.OnShow();
        break;
    case VisibilityStep::Hidden:
        controller.OnHide();
        break;
    case VisibilityStep::None:
        break;
    }
}

} // namespace Korvel
