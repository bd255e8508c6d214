/*
 * Chooses what the program does from its arguments and returns the exit code of the part it
 * picked. A subcommand or information flag counts only as the first word, while --headless may
 * stand anywhere, and what is left goes to the window if there is one. The balance, levels,
 * collect and store commands get the arguments without their own name; the headless runner and the
 * window get the full list.
 */
#include "app/cli/CommandLine.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/balance/BalanceCommand.h"
#include "app/cli/CollectLauncher.h"
#include "app/cli/StoreCommand.h"
#include "app/cli/Validate.h"
#include "app/cli/Version.h"
#include "app/headless/HeadlessRunner.h"
#include "app/levels/LevelsCommand.h"
#include "app/session/AssetRoot.h"
#include "app/session/Options.h"

int RunTetherblade(const std::vector<std::string>& args, const WindowRunner& window) {
    return RunTetherblade(args, window, std::cerr);
}

int RunTetherblade(const std::vector<std::string>& args, const WindowRunner& window, std::ostream& err) {
    if (!args.empty() && args[0] == "balance")
        return RunBalance(std::vector<std::string>(args.begin() + 1, args.end()));
    if (!args.empty() && args[0] == "levels")
        return RunLevels(std::vector<std::string>(args.begin() + 1, args.end()), std::cout, err);
    if (!args.empty() && args[0] == "collect")
        return LaunchCollector(std::vector<std::string>(args.begin() + 1, args.end()), err);
    if (!args.empty() && args[0] == "store") {
        return RunStoreCommand(std::vector<std::string>(args.begin() + 1, args.end()), "");
    }
    if (!args.empty() && args[0] == "validate") {
        // args still holds "validate" itself, so size 2 means one directory; "validate a b" has
        // size 3 and ends with 2.
        if (args.size() > 2) {
            err << "tetherblade: validate takes at most one directory\n" << UsageText() << "\n";
            return 2;
        }
        const std::string dir =
            args.size() == 2 ? args[1] : (std::filesystem::path(FindAssetRoot()) / "assets").string();
        return RunValidate(dir);
    }
    if (!args.empty() && args[0] == "--version") {
        if (args.size() > 1) {
            err << "tetherblade: --version takes no other argument\n" << UsageText() << "\n";
            return 2;
        }
        std::cout << VersionLine() << "\n";
        return 0;
    }
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << UsageText() << "\n";
        return 0;
    }
    // Tested after the subcommands, so "store --headless" still goes to the store command.
    if (std::find(args.begin(), args.end(), "--headless") != args.end()) return RunHeadless(args, err);
    // An empty WindowRunner tests false here; calling it would throw std::bad_function_call.
    if (window) return window(args);
    err << "tetherblade: this build has no window; use --headless\n";
    return 2;
}
