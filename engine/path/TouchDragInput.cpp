/*
 * Turns the first touch's horizontal movement into one float per frame and hands it to a callback
 * set in code or to an operation found by name. The name lookup is done once and kept, so later
 * changes to the target or the names are not picked up by the frame loop.
 */
#include "engine/path/TouchDragInput.h"

#include "engine/core/Log.h"
#include "engine/data/Codecs.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"

namespace engine {

// Reads input before the game's frame steps so the drag lands in the same frame.
TB_REGISTER_COMPONENT(TouchDragInput, -1000)

void TouchDragInput::DescribeFields(Fields<TouchDragInput>& f) {
    f.Field("target", &TouchDragInput::target);
    f.Field("componentType", &TouchDragInput::componentType);
    f.Field("operation", &TouchDragInput::operation);
    f.Field("unit", &TouchDragInput::unit);
    f.Field("multiplier", &TouchDragInput::multiplier);
}

float TouchDragInput::ReadDrag() const {
    if (Input::touchCount() == 0) return 0.0f;
    float amount = Input::GetTouch(0).deltaPosition.x; // zero unless the finger moved this frame
    if (unit == DragUnit::ScreenWidth) {
        // With a width of 1000, a move of 50 pixels gives 0.05 before the multiplier; a zero width
        // gives 0 instead of a division by zero.
        const float width = Input::screenSize().x;
        amount = width > 0.0f ? amount / width : 0.0f;
    }
    return amount * multiplier;
}

void TouchDragInput::Resolve() {
    // Set before the early return, so an empty or failed binding is not looked up again every
    // frame.
    resolved_ = true;
    if (componentType.empty() || operation.empty()) return;
    boundOperation_ = InputBinding::FindFloatOperation(componentType, operation);
    Object& owner = target ? *target : object();
    for (const auto& c : owner.components())
        if (c->type().name == componentType) {
            boundComponent_ = c.get();
            break;
        }
    if (!boundOperation_ || !boundComponent_)
        Log::Warn("TouchDragInput: nothing bound to " + componentType + "." + operation + " on " +
                  owner.path());
}

void TouchDragInput::OnFirstFrame() {
    Resolve();
}

void TouchDragInput::OnFrame() {
    if (!resolved_) Resolve();
    const float amount = ReadDrag();
    if (amount == 0.0f) return;
    if (onDrag) {
        onDrag(amount);
        return;
    }
    if (boundOperation_ && boundComponent_) boundOperation_(*boundComponent_, amount);
}

} // namespace engine
