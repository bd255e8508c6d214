// `tetherblade validate [DIR]`: checks the authored data under DIR (the assets/ folder) the way the
// game loads it. Every scene assets/scenes/*.json is loaded (with the asset files it includes);
// every other .json file under DIR that no scene includes is loaded as a scene would include it;
// every picture (.png) and sound (.wav) is decoded.
// Prints "ok FILE" per good file and the loader's one message per bad one; 0 when all are good.
#pragma once

#include <ostream>
#include <string>

int RunValidate(const std::string& assetsDir);
int RunValidate(const std::string& assetsDir, std::ostream& out);
