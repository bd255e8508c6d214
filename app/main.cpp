// The tetherblade program: hands its arguments to the command line (app/cli/CommandLine.h). The
// desktop build (TB_HAS_DESKTOP) also passes the window runner.
#include <string>
#include <vector>

#include "app/cli/CommandLine.h"

#if defined(TB_HAS_DESKTOP) && __has_include("app/desktop/Desktop.h")
#include "app/desktop/Desktop.h" // declares engine::RunDesktop(args)
#define TB_WINDOW_RUNNER engine::RunDesktop
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
#ifdef TB_WINDOW_RUNNER
    return RunTetherblade(args, TB_WINDOW_RUNNER);
#else
    return RunTetherblade(args);
#endif
}
