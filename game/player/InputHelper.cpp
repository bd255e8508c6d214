/*
 * Looks at the first touch alone: a second finger on open screen does not count while the first
 * covers a UI element.
 */
#include "game/player/InputHelper.h"

#include "engine/data/Codecs.h"
#include "engine/input/Input.h"

namespace Korvel {

TB_REGISTER_COMPONENT(InputHelper, 0)

bool InputHelper::IsMouseOrTouchExists() {
    if (engine::Input::touchCount() <= 0) return false;
    return !engine::Input::IsPointerOverUi(engine::Input::GetTouch(0).position);
}

} // namespace Korvel
