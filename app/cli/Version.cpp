/*
 * Joins the version and build id into the one line printed.
 */
#include "app/cli/Version.h"

std::string VersionLine() {
    return std::string("tetherblade ") + kTetherbladeVersion + " (build " + kTetherbladeBuildId + ")";
}
