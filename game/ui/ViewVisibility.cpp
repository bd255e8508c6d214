/*
 * Matches a report of exactly 1 or 0 against the view's own visible state, so either one alone
 * gives None, as does a null view.
 */
#include "game/ui/ViewVisibility.h"

#include "engine/ui/View.h"

namespace Korvel {

VisibilityStep ClassifyVisibility(const engine::ui::View* view, float f) {
    if (!view) return VisibilityStep::None;
    if (f == 1.0f && view->isVisible()) return VisibilityStep::Shown;
    if (f == 0.0f && !view->isVisible()) return VisibilityStep::Hidden;
    return VisibilityStep::None;
}

} // namespace Korvel
