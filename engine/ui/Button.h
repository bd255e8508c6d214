// A tappable control: a finger that goes down and comes up on it calls its authored operations in
// order. The tap lands on the topmost element that takes taps and goes to the nearest button at or
// above that element. A button that is not interactable swallows the tap and calls nothing.
#pragma once

#include <vector>

#include "engine/data/Fields.h"
#include "engine/scene/Component.h"
#include "engine/ui/Operations.h"

namespace engine::ui {

class Button : public Component {
    TB_COMPONENT(Button)
public:
    static constexpr char kComponentFamily = 0;
    bool interactable = true;
    std::vector<OperationBinding> onClick;

    static void DescribeFields(Fields<Button>& f);

    // Active, interactable and inside no view that is hiding or hidden.
    bool usable() const;
    // Calls the bound operations now, as a completed tap does.
    void Click();
    bool BoundTo(std::string_view type, std::string_view op) const;
};

} // namespace engine::ui
