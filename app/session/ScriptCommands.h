// The script's commands carried out on the running game: input commands feed engine::Input and
// engine::Focus, press taps a control, dump and store write trace lines of the state as it is.
// The one place every entry point's script goes through.
#pragma once

#include <string>

#include "app/session/Script.h"

enum class CommandResult { Done, Quit, Failed };

// On Failed, error is the message (without the "script:LINE: " prefix).
CommandResult ApplyCommand(const ScriptCommand& command, std::string& error);

// The system's reduced-motion preference as the platform reads it (the page's, or a recording's
// motion line): a change is told to the game and logged.
void SetSystemReducedMotion(bool on);
