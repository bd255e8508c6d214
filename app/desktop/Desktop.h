// The desktop program: a session (app/session/Session.h) in an SDL2 window drawn with OpenGL, or
// one rendered frame written to a PNG file (--screenshot) for documentation and the smoke test.
// Options: app/session/Options.h (tetherblade --help lists them).
#pragma once

#include <string>
#include <vector>

namespace engine {

// args are the words after the program name. Returns the process exit code.
int RunDesktop(const std::vector<std::string>& args);

} // namespace engine
