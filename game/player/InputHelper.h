// InputHelper: whether the current touch is on the screen and free of the user interface.
#pragma once

#include "engine/scene/Component.h"

namespace Korvel {

class InputHelper : public engine::Component {
    TB_COMPONENT(InputHelper)
public:
    static void DescribeFields(engine::Fields<InputHelper>&) {}

    // True when a touch is down and the UI hit test at the first touch finds no element.
    static bool IsMouseOrTouchExists();
};

} // namespace Korvel
