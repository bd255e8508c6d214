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
#include <sys/wait.h>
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

// std::system's status as the program's exit code.
int ExitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(EntryPoints, WithoutADisplayTheWindowSaysSoAndExits2) {
    const fs::path dir = fs::temp_directory_path() / ("tb_no_display_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string command =
        "cd " + std::string(TB_SOURCE_DIR) +
        " && timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 " +
        TB_BINARY + " --frames 5 --data-dir " + (dir / "d").string() + " >" + (dir / "out").string() +
        " 2>&1";
    EXPECT_EQ(ExitCode(std::system(command.c_str())), 2) << ReadAll(dir / "out");
    EXPECT_NE(ReadAll(dir / "out").find("tetherblade: no display"), std::string::npos)
        << ReadAll(dir / "out");
    fs::remove_all(dir);
}

TEST(EntryPoints, AScreenshotOfARunThatQuitsEarlyIsItsLastFrame) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path dir = fs::temp_directory_path() / ("tb_early_shot_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "quit.script") << "5 quit\n";
    const fs::path png = dir / "shot.png";
    const std::string command = "cd " + std::string(TB_SOURCE_DIR) +
                                " && xvfb-run -a -s '-screen 0 1024x1280x24' env LIBGL_ALWAYS_SOFTWARE=1 "
                                "ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 " +
                                TB_BINARY + " --screenshot " + png.string() + " --frames 60 --script " +
                                (dir / "quit.script").string() + " --data-dir " + (dir / "d").string() +
                                " >" + (dir / "out").string() + " 2>&1";
    ASSERT_EQ(ExitCode(std::system(command.c_str())), 0) << ReadAll(dir / "out");
    ASSERT_TRUE(fs::exists(png)) << "the picture of frame 5 is written";
    EXPECT_EQ(ReadAll(png).substr(1, 3), "PNG");
    fs::remove_all(dir);
}

} // namespace
