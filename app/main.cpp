// The tetherblade program: hands its arguments to the command line (app/cli/CommandLine.h). The
// desktop build (TB_HAS_DESKTOP) also passes the window runner.
#include <string>
#include <vector>

#include "app/cli/CommandLine.h"
#ifdef TB_HAS_DESKTOP
#include "app/desktop/Desktop.h"
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
#ifdef TB_HAS_DESKTOP
    return RunTetherblade(args, engine::RunDesktop);
#else
    return RunTetherblade(args);
#endif
}
