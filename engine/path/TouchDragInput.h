// The per-frame horizontal finger drag: every frame in which the first touch moved, the signed
// horizontal movement (positive to the right) is handed to a bound float operation of a component,
// e.g. PlayerMovementController.TranslateA. The amount is in fractions of the screen width by
// default (a drag across the whole screen is 1), or in pixels, times `multiplier`.
//
// Binding: `target` names the object (this object when unset), `componentType` and `operation`
// name an operation registered with TB_REGISTER_FLOAT_OPERATION. Code may instead set `onDrag`.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/data/Fields.h"
#include "engine/path/InputBinding.h"
#include "engine/scene/Component.h"

namespace engine {

enum class DragUnit { ScreenWidth, Pixels };

class TouchDragInput : public Component {
    TB_COMPONENT(TouchDragInput)
public:
    Object* target = nullptr;
    std::string componentType;
    std::string operation;
    DragUnit unit = DragUnit::ScreenWidth;
    float multiplier = 1.0f;

    // Set in code instead of the named binding; takes precedence when set.
    std::function<void(float)> onDrag;

    static void DescribeFields(Fields<TouchDragInput>& f);

    // This frame's horizontal drag of the first touch in the configured unit (0 without one).
    float ReadDrag() const;

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Resolve();
    Component* boundComponent_ = nullptr;
    FloatOperation boundOperation_ = nullptr;
    bool resolved_ = false;
};

} // namespace engine

template <> struct engine::EnumInfo<engine::DragUnit> {
    static constexpr std::pair<engine::DragUnit, const char*> values[] = {
        {engine::DragUnit::ScreenWidth, "ScreenWidth"}, {engine::DragUnit::Pixels, "Pixels"}};
    static constexpr bool flags = false;
};
