// The desktop program: the game in an SDL2 window drawn with OpenGL, or one rendered frame written
// to a PNG file (--screenshot) for documentation and the smoke test.
//   tetherblade [--scene NAME] [--seed N] [--data-dir DIR] [--dev] [--log FILE]
//               [--screenshot FILE [--frames N] [--script FILE] [--dt S]] [--size WxH] [--stats]
//               [--trace FILE]   (the script's "dump" lines, as JSON lines like the headless trace)
#pragma once

#include <string>
#include <vector>

namespace engine {

// args are the words after the program name. Returns the process exit code.
int RunDesktop(const std::vector<std::string>& args);

} // namespace engine
