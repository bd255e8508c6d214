#include "app/cli/CommandLine.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/cli/AssetRoot.h"
#include "app/cli/StoreCommand.h"
#if __has_include("app/cli/Validate.h")
#include "app/cli/Validate.h"
#else
// TODO(validate): the data validator is being written; until app/cli/Validate.h lands this stands in.
static int RunValidate(const std::string& dir) {
    std::cerr << "tetherblade: validate is not available yet (" << dir << ")\n";
    return 2;
}
#endif
#include "app/headless/HeadlessOptions.h"
#include "app/headless/HeadlessRunner.h"

int RunTetherblade(const std::vector<std::string>& args, const WindowRunner& window) {
    return RunTetherblade(args, window, std::cerr);
}

int RunTetherblade(const std::vector<std::string>& args, const WindowRunner& window, std::ostream& err) {
    if (!args.empty() && args[0] == "store") {
        return RunStoreCommand(std::vector<std::string>(args.begin() + 1, args.end()), "");
    }
    if (!args.empty() && args[0] == "validate") {
        if (args.size() > 2) {
            err << "tetherblade: validate takes at most one directory\n" << kHeadlessUsage << "\n";
            return 2;
        }
        const std::string dir =
            args.size() == 2 ? args[1] : (std::filesystem::path(FindAssetRoot()) / "assets").string();
        return RunValidate(dir);
    }
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kHeadlessUsage << "\n";
        return 0;
    }
    if (std::find(args.begin(), args.end(), "--headless") != args.end()) return RunHeadless(args, err);
    if (window) return window(args);
    err << "tetherblade: the window build is not available yet; use --headless\n";
    return 2;
}
