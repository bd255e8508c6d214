// Where the game keeps its data on a desktop without a platform-chosen place:
// $XDG_DATA_HOME/tetherblade, else ~/.local/share/tetherblade.
#pragma once

#include <string>

namespace engine {

// Empty when neither XDG_DATA_HOME nor a home directory is known.
std::string DefaultDataDirectory();

} // namespace engine
