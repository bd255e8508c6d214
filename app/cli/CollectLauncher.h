// `tetherblade collect ARGS`: runs the collector program (tetherblade-collect, built beside this one)
// in this process's place, so the game's programs themselves load no HTTP or database library.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Returns only when the collector cannot be started (exit code 2, with the reason on err).
int LaunchCollector(const std::vector<std::string>& args, std::ostream& err);
