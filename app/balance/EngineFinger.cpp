/*
 * Forwards the bot's touches unchanged to the engine's pointer input, with no scaling and no state
 * kept.
 */
#include "app/balance/EngineFinger.h"

#include "engine/input/Input.h"

namespace balance {

void EngineFinger::Down(bot::Point at) {
    engine::Input::PointerDown(at.x, at.y);
}

void EngineFinger::Move(bot::Point to) {
    engine::Input::PointerMove(to.x, to.y);
}

void EngineFinger::Up() {
    engine::Input::PointerUp();
}

} // namespace balance
