/*
 * Replaces the running process with the collector program found in the same directory as this
 * executable, handing over the arguments unchanged. After a successful execv nothing below it
 * runs, so both returns report a failure.
 */
#include "app/cli/CollectLauncher.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>

int LaunchCollector(const std::vector<std::string>& args, std::ostream& err) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path program = self.parent_path() / "tetherblade-collect";
    // When the link cannot be read, self is empty and program a bare relative name, so ec is
    // tested first.
    if (ec || !std::filesystem::exists(program)) {
        err << "tetherblade: collect: the collector (tetherblade-collect) is not beside this program; it is "
               "built "
               "with the game's source (./dev builds it) and not installed with the game\n";
        return 2;
    }
    std::vector<std::string> words = {program.string()};
    words.insert(words.end(), args.begin(), args.end());
    // The pointers lead into the strings of words, which must not change or grow before execv.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    err << "tetherblade: collect: cannot run " << program.string() << ": " << std::strerror(errno) << "\n";
    return 2;
}
