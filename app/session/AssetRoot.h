// Where the authored data is found: the directory that holds "assets/". $TB_ASSETS when it is set
// (that folder, or the "assets" folder itself); else beside the program: "../share/tetherblade"
// from the program's folder (an installed game), then the program's own folder (the build tree,
// whose build copies the assets next to its programs, or a folder moved as a whole). Never the
// source tree the program was built from, nor the working directory.
#pragma once

#include <string>

std::string FindAssetRoot();
// The folder the running program lives in; empty where there is none to find (the web build).
std::string ProgramDirectory();
// <root>/assets/scenes/<name>.json
std::string ScenePath(const std::string& root, const std::string& name);
