/*
 * Holds one process-wide press handler that Press calls; setting another replaces it, and setting
 * an empty one makes each press fail with a message.
 */
#include "engine/input/PressHook.h"

namespace engine {
namespace {

PressHandler& Handler() {
    static PressHandler handler;
    return handler;
}

} // namespace

void SetPressHandler(PressHandler handler) {
    Handler() = std::move(handler);
}

bool Press(const std::string& type, const std::string& op, std::string& error) {
    if (!Handler()) {
        error = "no UI controls can be pressed in this build";
        return false;
    }
    return Handler()(type, op, error);
}

} // namespace engine
