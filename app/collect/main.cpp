// The collector's program, tetherblade-collect: `tetherblade collect ARGS` runs it with ARGS. It is
// a program of its own so that the game's programs load no HTTP or database client library.
#include <iostream>
#include <string>
#include <vector>

#include "app/collect/CollectCommand.h"

int main(int argc, char** argv) {
    return collect::RunCollect(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
