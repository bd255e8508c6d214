// The headless runner built for WebAssembly and run by node (tetherblade_node.js): the same
// session, game and engine as the web page, without a page, so that a script or a recording can
// be played through the browser's arithmetic and standard library and its trace compared with the
// native runner's. Files are the machine's own (node's file system); the store lives in memory.
#include <string>
#include <vector>

#include "app/headless/HeadlessRunner.h"

int main(int argc, char** argv) {
    return RunHeadless(std::vector<std::string>(argv + 1, argv + argc));
}
