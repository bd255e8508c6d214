/*
 * Picks the data directory from the environment, falling back to the user database when HOME is
 * unset or empty. It only builds the path and neither creates nor checks the directory.
 */
#include "engine/store/DataDirectory.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace engine {

std::string DefaultDataDirectory() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tetherblade";
    std::string home;
    if (const char* env = std::getenv("HOME"); env && env[0] != '\0') {
        home = env;
    } else if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        home = entry->pw_dir;
    }
    if (home.empty()) return "";
    return home + "/.local/share/tetherblade";
}

} // namespace engine
