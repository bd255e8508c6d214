// The program's version and build id: the version is written once, in the project() line of
// CMakeLists.txt, and the build writes both into a generated source (cmake/BuildInfo.cmake).
#pragma once

#include <string>

extern const char* const kTetherbladeVersion; // "1.0.0"
extern const char* const kTetherbladeBuildId; // the commit the build was made from

// "tetherblade 1.0.0 (build 0123abcd4567)", what --version prints.
std::string VersionLine();
