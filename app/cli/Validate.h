// `tetherblade validate [DIR]`: checks the authored data under DIR (the assets/ folder) the way the
// game loads it. Every scene assets/scenes/*.json is loaded (with the asset files it includes);
// every other .json file under DIR that no scene includes is loaded on its own as an asset file.
// Prints "ok FILE" per good file and the loader's one message per bad one; 0 when all are good.
#pragma once

#include <string>

int RunValidate(const std::string& assetsDir);
