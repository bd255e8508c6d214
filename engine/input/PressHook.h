// The hook behind the scripted "press TYPE.OP": the UI installs a handler that taps the visible,
// interactable control bound to operation OP of component type TYPE, as a finger would. Without a
// handler every press fails. The handler returns false and fills error when nothing can be pressed.
#pragma once

#include <functional>
#include <string>

namespace engine {

using PressHandler = std::function<bool(const std::string& type, const std::string& op, std::string& error)>;

void SetPressHandler(PressHandler handler);
// Runs the installed handler; without one, fails with a message saying no control can be pressed.
bool Press(const std::string& type, const std::string& op, std::string& error);

} // namespace engine
