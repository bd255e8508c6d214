// The same script through the headless runner and the desktop window (under a virtual X server)
// dumps the same state: both entry points run one session, so the script's commands, the frame
// and the dumps cannot drift apart. The window runs on the headless frame time (--dt) and seed.
// Skipped when xvfb-run is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The trace's dump and store lines, in order.
std::vector<std::string> Dumps(const fs::path& trace) {
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(trace));
    for (std::string line; std::getline(in, line);)
        if (line.find("\"kind\":\"dump\"") != std::string::npos ||
            line.find("\"kind\":\"store\"") != std::string::npos)
            lines.push_back(line);
    return lines;
}

TEST(EntryPoints, HeadlessAndDesktopDumpTheSameGame) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string src = TB_SOURCE_DIR;
    const fs::path dir = fs::temp_directory_path() / ("tb_entry_points_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "run.script";
    // A run started, paused, resumed and lost focus, with dumps of components, objects and the store.
    std::ofstream(script)
        << "20 down 0.5 0.6\n22 up\n40 dump Player\n60 press ViewPlayController.OnButtonPauseClick\n"
           "61 dump GameMotor\n70 press PauseMenuController.OnButtonResumeClick\n90 dump Player\n"
           "95 focus lost\n96 dump GameMotor\n97 focus gained\n98 key W\n100 dump LevelManager\n"
           "100 store\n100 quit\n";
    const std::string common = " --scene game --seed 7 --dt 0.016666666666666666 --script " + script.string();
    const std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    const std::string headless = "cd " + src + " && " + TB_BINARY + " --headless" + common + " --data-dir " +
                                 (dir / "h").string() + " --trace " + (dir / "h.trace").string() + " --log " +
                                 (dir / "h.log").string() + " 2>" + (dir / "h.err").string();
    // The X and GL client libraries' own allocations would read as leaks of the game under the
    // sanitizer build; the unit tests watch the game's leaks.
    const std::string desktop =
        "cd " + src + " && xvfb-run -a -s '-screen 0 1024x1280x24' env LIBGL_ALWAYS_SOFTWARE=1 " +
        "ALSOFT_DRIVERS=null ASAN_OPTIONS=" + asan + ":detect_leaks=0 " + TB_BINARY + common +
        " --data-dir " + (dir / "d").string() + " --trace " + (dir / "d.trace").string() + " --log " +
        (dir / "d.log").string() + " >" + (dir / "d.err").string() + " 2>&1";
    ASSERT_EQ(std::system(headless.c_str()), 0) << headless << "\n" << ReadAll(dir / "h.err");
    ASSERT_EQ(std::system(desktop.c_str()), 0) << desktop << "\n" << ReadAll(dir / "d.err");
    const std::vector<std::string> fromHeadless = Dumps(dir / "h.trace");
    const std::vector<std::string> fromDesktop = Dumps(dir / "d.trace");
    ASSERT_EQ(fromHeadless.size(), 6u) << ReadAll(dir / "h.trace");
    EXPECT_EQ(fromHeadless, fromDesktop);
    fs::remove_all(dir);
}

} // namespace
