#include "engine/ui/Button.h"

#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"
#include "engine/ui/View.h"

namespace engine::ui {

void Button::DescribeFields(Fields<Button>& f) {
    f.Field("interactable", &Button::interactable);
    f.Field("onClick", &Button::onClick);
}

bool Button::usable() const {
    return isActiveAndEnabled() && interactable && !InsideClosedView(object());
}

void Button::Click() {
    // A handler may deactivate or destroy this button; the bindings stay readable until the end
    // of the frame, and later bindings still run, as they would for a delegate list.
    InvokeAll(onClick, *this);
}

bool Button::BoundTo(std::string_view type, std::string_view op) const {
    for (const OperationBinding& b : onClick)
        if (b.Matches(type, op)) return true;
    return false;
}

TB_REGISTER_COMPONENT(Button, 0)

} // namespace engine::ui
