// The program's command line: picks the headless runner, the store command, the data validator or
// the window. main() and the tests go through here.
//   tetherblade                       play in a window (needs the desktop build)
//   tetherblade --headless [options]  the headless runner (app/headless/HeadlessRunner.h)
//   tetherblade store ...             the key-value store (app/cli/StoreCommand.h)
//   tetherblade validate [DIR]        checks every asset file (app/cli/Validate.h)
//   tetherblade collect ...           the telemetry collector (app/collect/CollectCommand.h)
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// Runs the game in a window with the program's arguments; empty in builds without one.
using WindowRunner = std::function<int(const std::vector<std::string>& args)>;

// args are the words after the program name.
int RunTetherblade(const std::vector<std::string>& args, const WindowRunner& window = {});
int RunTetherblade(const std::vector<std::string>& args, const WindowRunner& window, std::ostream& err);
