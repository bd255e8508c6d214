// A window's run under a virtual X server, on its real, measured frame times, replayed by the
// headless runner: the recording (--record) gives the window's trace and final store byte for byte,
// and its log but for the machine's own notes (the GL driver). A window's run killed by a fatal
// signal leaves crash-<time>.replay next to its log, which replays to the frame of the crash; the
// next start says where it is. The window's own replay (--replay in the window) plays a recording to
// its end with the headless replay's trace. Skipped when xvfb-run is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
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

// The log without the machine's notes ("[engine] OpenGL ..."), which a headless replay has no
// window to write.
std::string WithoutMachineNotes(const std::string& log) {
    std::istringstream in(log);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("[engine] OpenGL ")) kept += line + "\n";
    return kept;
}

int ExitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string kWindow =
    "xvfb-run -a -s '-screen 0 1024x1280x24' env LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null "
    "ASAN_OPTIONS=detect_leaks=0 ";

class DesktopReplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed";
        dir_ = fs::temp_directory_path() / ("tb_desktop_replay_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    std::string Headless(const std::string& args) const {
        return "cd " + std::string(TB_SOURCE_DIR) + " && " + TB_BINARY + " --headless " + args + " >" +
               (dir_ / "h.err").string() + " 2>&1";
    }
    fs::path dir_;
};

TEST_F(DesktopReplay, AWindowsRunReplaysHeadlessToItsTraceAndStore) {
    const std::string src = TB_SOURCE_DIR;
    // Something stored before the run: the replay starts from it.
    ASSERT_EQ(std::system((std::string(TB_BINARY) + " store set Level int 2 --data-dir " +
                           (dir_ / "d").string() + " >/dev/null")
                              .c_str()),
              0);
    // A finger down and dragged, a pause and a resume, a focus loss, a key, dumps and the store.
    std::ofstream(dir_ / "run.script")
        << "20 down 0.5 0.6\n30 move 0.3 0.6\n40 move 0.2 0.62\n45 dump Player\n60 up\n"
           "70 press ViewPlayController.OnButtonPauseClick\n80 press "
           "PauseMenuController.OnButtonResumeClick\n"
           "95 focus lost\n97 focus gained\n98 key W\n120 dump Player\n150 store\n150 quit\n";
    const std::string window = "cd " + src + " && " + kWindow + TB_BINARY + " --scene game --script " +
                               (dir_ / "run.script").string() + " --data-dir " + (dir_ / "d").string() +
                               " --record " + (dir_ / "run.replay").string() + " --trace " +
                               (dir_ / "d.trace").string() + " --log " + (dir_ / "d.log").string() + " >" +
                               (dir_ / "d.err").string() + " 2>&1";
    ASSERT_EQ(ExitCode(std::system(window.c_str())), 0) << ReadAll(dir_ / "d.err");

    // Real frame times: the recording holds many different ones.
    const std::string recording = ReadAll(dir_ / "run.replay");
    std::istringstream lines(recording);
    std::set<std::string> times;
    for (std::string line; std::getline(lines, line);)
        if (line.find(" dt ") != std::string::npos) {
            std::istringstream words(line.substr(line.find(" dt ") + 4));
            for (std::string t; words >> t;)
                times.insert(t);
        }
    EXPECT_GT(times.size(), 5u) << recording;

    ASSERT_EQ(
        ExitCode(std::system(Headless("--replay " + (dir_ / "run.replay").string() + " --data-dir " +
                                      (dir_ / "h").string() + " --trace " + (dir_ / "h.trace").string() +
                                      " --log " + (dir_ / "h.log").string())
                                 .c_str())),
        0)
        << ReadAll(dir_ / "h.err");
    const std::string trace = ReadAll(dir_ / "d.trace");
    ASSERT_NE(trace.find("\"kind\":\"store\""), std::string::npos) << trace;
    EXPECT_EQ(ReadAll(dir_ / "h.trace"), trace);
    EXPECT_EQ(ReadAll(dir_ / "h.log"), WithoutMachineNotes(ReadAll(dir_ / "d.log")));
    const std::string list = std::string(TB_BINARY) + " store list --data-dir ";
    ASSERT_EQ(std::system((list + (dir_ / "d").string() + " >" + (dir_ / "d.store").string()).c_str()), 0);
    ASSERT_EQ(std::system((list + (dir_ / "h").string() + " >" + (dir_ / "h.store").string()).c_str()), 0);
    EXPECT_NE(ReadAll(dir_ / "d.store").find("Level"), std::string::npos);
    EXPECT_EQ(ReadAll(dir_ / "h.store"), ReadAll(dir_ / "d.store"));

    // The same recording played in the window, on its own frame times, to its end: the trace of the
    // headless replay, and the log less the window's GL note.
    const std::string viewer = "cd " + src + " && " + kWindow + TB_BINARY + " --replay " +
                               (dir_ / "run.replay").string() + " --trace " + (dir_ / "w.trace").string() +
                               " --log " + (dir_ / "w.log").string() + " >" + (dir_ / "w.err").string() +
                               " 2>&1";
    ASSERT_EQ(ExitCode(std::system(viewer.c_str())), 0) << ReadAll(dir_ / "w.err");
    EXPECT_EQ(ReadAll(dir_ / "w.trace"), trace);
    EXPECT_EQ(WithoutMachineNotes(ReadAll(dir_ / "w.log")), ReadAll(dir_ / "h.log"));
}

// The last frame a trace names.
long long LastFrame(const std::string& trace) {
    long long last = 0;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("{\"frame\":")) last = std::max(last, std::stoll(line.substr(9)));
    return last;
}

TEST_F(DesktopReplay, ARunKilledByAFatalSignalLeavesARecordingThatReplaysToTheCrash) {
    for (const int signal : {SIGSEGV, SIGABRT}) {
        SCOPED_TRACE(signal == SIGSEGV ? "SIGSEGV" : "SIGABRT");
        const fs::path run = dir_ / std::to_string(signal);
        fs::create_directories(run);
        std::ofstream(run / "play.script") << "20 down 0.5 0.6\n40 move 0.3 0.6\n";
        // The program's own id, so that the signal reaches it and not xvfb-run; no core file.
        const std::string window = "cd " + std::string(TB_SOURCE_DIR) + " && ulimit -c 0 && " + kWindow +
                                   "sh -c 'echo $$ >" + (run / "pid").string() + "; exec " + TB_BINARY +
                                   " --scene game --script " + (run / "play.script").string() +
                                   " --data-dir " + (run / "d").string() + " --log " +
                                   (run / "run.log").string() + "' >" + (run / "err").string() + " 2>&1 &";
        ASSERT_EQ(std::system(window.c_str()), 0);
        // Until the run has played a while (its log shows the game's first view), then the signal.
        bool playing = false;
        for (int i = 0; i < 600 && !playing; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            playing = ReadAll(run / "run.log").find("Player entered RunState") != std::string::npos;
        }
        ASSERT_TRUE(playing) << ReadAll(run / "err");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const pid_t pid = std::stoi(ReadAll(run / "pid"));
        ASSERT_EQ(::kill(pid, signal), 0);
        for (int i = 0; i < 200 && ::kill(pid, 0) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));

        fs::path crash;
        for (const auto& entry : fs::directory_iterator(run))
            if (entry.path().filename().string().starts_with("crash-")) crash = entry.path();
        ASSERT_FALSE(crash.empty()) << ReadAll(run / "err");
        EXPECT_NE(ReadAll(run / "err").find("the run's recording is " + crash.string()), std::string::npos)
            << ReadAll(run / "err");
        const std::string recording = ReadAll(crash);
        const long long endFrame =
            std::stoll(recording.substr(recording.rfind('\n', recording.size() - 2) + 1));

        ASSERT_EQ(
            ExitCode(std::system(Headless("--replay " + crash.string() + " --trace " +
                                          (run / "h.trace").string() + " --log " + (run / "h.log").string())
                                     .c_str())),
            0)
            << ReadAll(dir_ / "h.err");
        // Every frame the crashed run finished, then the frame it crashed in.
        const std::string crashedLog = WithoutMachineNotes(ReadAll(run / "run.log"));
        const std::string replayedLog = ReadAll(run / "h.log");
        ASSERT_NE(crashedLog.find("Player entered RunState"), std::string::npos);
        EXPECT_EQ(replayedLog.substr(0, crashedLog.size()), crashedLog);
        EXPECT_EQ(LastFrame(ReadAll(run / "h.trace")), endFrame);

        // The next start says where the recording is, once.
        const std::string again = "cd " + std::string(TB_SOURCE_DIR) + " && " + kWindow + TB_BINARY +
                                  " --scene game --frames 2 --data-dir " + (run / "d").string() + " --log " +
                                  (run / "run2.log").string() + " >" + (run / "err2").string() + " 2>&1";
        ASSERT_EQ(ExitCode(std::system(again.c_str())), 0) << ReadAll(run / "err2");
        EXPECT_NE(ReadAll(run / "err2").find("the last run crashed; its recording is " + crash.string()),
                  std::string::npos)
            << ReadAll(run / "err2");
        EXPECT_FALSE(fs::exists(run / "last-crash"));
    }
}

// The window's replay keys, pressed on the window under the virtual X server (xdotool): Space
// pauses (no frame plays while paused), Right steps exactly one frame while paused, Space again
// plays on, Escape closes (exit 0). Every frame carries a dump, so the trace says which frame was
// played last; the trace the window wrote is the headless replay's up to that frame.
TEST_F(DesktopReplay, SpacePausesRightStepsAndEscapeClosesTheWindowsReplay) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    constexpr int kFrames = 3000; // 50 s at 60 frames a second: far more than the test plays
    {
        std::ofstream script(dir_ / "dumps.script");
        for (int frame = 1; frame <= kFrames; ++frame)
            script << frame << " dump /UI/Play/TopBar/LevelFrom\n";
    }
    ASSERT_EQ(ExitCode(std::system(
                  Headless("--scene game --dt 0.0166667 --frames " + std::to_string(kFrames) + " --script " +
                           (dir_ / "dumps.script").string() + " --record " + (dir_ / "keys.replay").string())
                      .c_str())),
              0)
        << ReadAll(dir_ / "h.err");

    // The window in the background; its display and X authority go to a file for xdotool.
    const fs::path trace = dir_ / "keys.trace", display = dir_ / "display", code = dir_ / "keys.code";
    const std::string viewer = "(cd " + std::string(TB_SOURCE_DIR) + " && " + kWindow + "sh -c 'echo $$ >" +
                               (dir_ / "pid").string() + "; echo DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY >" +
                               display.string() + ".part && mv " + display.string() + ".part " +
                               display.string() + " && exec " + TB_BINARY + " --replay " +
                               (dir_ / "keys.replay").string() + " --trace " + trace.string() + "' >" +
                               (dir_ / "keys.err").string() + " 2>&1; echo $? >" + code.string() + ") &";
    ASSERT_EQ(std::system(viewer.c_str()), 0);
    auto waitFor = [](auto done, int ms) {
        for (int waited = 0; !done() && waited < ms; waited += 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return done();
    };
    auto played = [&] { return LastFrame(ReadAll(trace)); };
    // Whatever happens below, the window is closed before the test ends.
    struct CloseWindow {
        std::function<void()> close;
        ~CloseWindow() { close(); }
    } closeWindow{[&] {
        const std::string pid = ReadAll(dir_ / "pid");
        if (fs::exists(code) || pid.empty()) return;
        ::kill(std::stoi(pid), SIGTERM);
        waitFor([&] { return fs::exists(code); }, 10000);
    }};
    ASSERT_TRUE(waitFor([&] { return played() >= 30; }, 60000)) << ReadAll(dir_ / "keys.err");
    std::string env = ReadAll(display);
    env.erase(env.find_last_not_of("\n") + 1);
    auto press = [&](const std::string& key) {
        return std::system(("env " + env + " xdotool key " + key + " >/dev/null 2>&1").c_str());
    };
    ASSERT_EQ(std::system(("env " + env + " xdotool search --sync --name '^Tetherblade$' windowfocus >" +
                           (dir_ / "xdo.err").string() + " 2>&1")
                              .c_str()),
              0)
        << ReadAll(dir_ / "xdo.err");

    // Paused: the frame played last stays the last for a good while.
    ASSERT_EQ(press("space"), 0);
    long long at = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            const long long before = played();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            at = played();
            return at == before;
        },
        10000));
    ASSERT_LT(at, kFrames);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(played(), at);

    // Right: one frame a press, and no more.
    for (int step = 1; step <= 3; ++step) {
        ASSERT_EQ(press("Right"), 0);
        EXPECT_TRUE(waitFor([&] { return played() >= at + step; }, 5000)) << "step " << step;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(played(), at + step) << "step " << step;
    }

    // Space again plays on; Escape closes the window.
    ASSERT_EQ(press("space"), 0);
    EXPECT_TRUE(waitFor([&] { return played() > at + 3 + 10; }, 10000));
    ASSERT_EQ(press("Escape"), 0);
    ASSERT_TRUE(waitFor([&] { return fs::exists(code) && !ReadAll(code).empty(); }, 10000));
    EXPECT_EQ(std::stoi(ReadAll(code)), 0) << ReadAll(dir_ / "keys.err");

    // What the window played, frame for frame: the headless replay stopped at the same frame.
    const long long last = played();
    EXPECT_LT(last, kFrames);
    ASSERT_EQ(ExitCode(std::system(Headless("--replay " + (dir_ / "keys.replay").string() + " --until " +
                                            std::to_string(last) + " --trace " + (dir_ / "h.trace").string())
                                       .c_str())),
              0)
        << ReadAll(dir_ / "h.err");
    EXPECT_EQ(ReadAll(trace), ReadAll(dir_ / "h.trace"));
}

} // namespace
