// Where the authored data is found: the directory that holds "assets/". The working directory
// when it has one, else $TB_SOURCE_DIR, else the source tree the program was built from.
#pragma once

#include <string>

std::string FindAssetRoot();
// <root>/assets/scenes/<name>.json
std::string ScenePath(const std::string& root, const std::string& name);
