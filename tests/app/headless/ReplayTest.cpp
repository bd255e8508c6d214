// A recorded headless run replayed: the same log, trace and final store byte for byte, starting
// from the store the run started with; --until stops early; a recording of another build warns
// and plays, --strict refuses it; a bad recording exits 2 with its line; and a replay without
// --data-dir leaves the user's data directory alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/StoreCommand.h"
#include "app/headless/HeadlessRunner.h"
#include "app/session/Script.h"
#include "app/session/Session.h"
#include "tests/engine/store/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

// Runs the headless command in-process through RunHeadless and compares the files it leaves as raw
// text, so a drift in order, wording or digits fails. The fixture first records a scripted game
// run into a temporary directory, leaving a.replay, a.trace, a.log and the store a. Tests then
// replay that recording, an edited copy of it, or one made by driving a Session directly, into
// files of other names and hold these against the originals. Small helpers read files, list stores
// and cut a trace at a frame.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Asks the store command rather than reading the store's file, so two stores compare by the
// entries they list. A failed listing is an EXPECT, since ASSERT cannot be used in a function that
// returns a value; the caller goes on with whatever was printed.
std::string StoreList(const std::string& dataDir) {
    std::ostringstream out, err;
    EXPECT_EQ(RunStoreCommand({"list"}, dataDir, out, err), 0) << err.str();
    return out.str();
}

// errText is overwritten on each call, on success too, so one string can serve several runs and
// still hold only the last run's messages.
int Headless(const std::vector<std::string>& args, std::string* errText = nullptr) {
    std::ostringstream err;
    const int code = RunHeadless(args, err);
    if (errText) *errText = err.str();
    return code;
}

// The whole trace up to and including frame `last`.
std::string TraceUpTo(const std::string& trace, int64_t last) {
    std::istringstream in(trace);
    std::string kept;
    // Each trace line opens with {"frame": which is nine characters, so substr(9) starts at the
    // number and stoll stops at the comma: {"frame":210,"kind"... gives 210. A line without a
    // number there throws and fails the test. getline strips the newline, so it is put back to
    // keep the result comparable with the file's bytes.
    for (std::string line; std::getline(in, line);)
        if (std::stoll(line.substr(9)) <= last) kept += line + "\n";
    return kept;
}

class ReplayTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, which is why before_ is
    // saved before anything can fail.
    void SetUp() override {
        before_ = fs::current_path();
        // The working directory belongs to the whole process: relative paths now resolve against
        // the source tree until TearDown puts the old one back for the tests that follow.
        fs::current_path(TB_SOURCE_DIR);
        // A store with something in it before the recorded run: the replay must start from it.
        std::ostringstream out, err;
        ASSERT_EQ(RunStoreCommand({"set", "Level", "int", "2"}, dir_ / "a", out, err), 0) << err.str();
        // Quotes and a newline in the value make the recording carry characters that its line
        // format has to escape.
        ASSERT_EQ(RunStoreCommand({"set", "note", "string", "say \"hi\"\n"}, dir_ / "a", out, err), 0);
        const std::string script = std::string(TB_SOURCE_DIR) + "/tests/scenarios/game/gates.script";
        std::string err2;
        // The trace, log and recording come from one and the same run, so later comparisons need
        // no second original.
        ASSERT_EQ(Headless({"--headless", "--scene", "game", "--seed", "11", "--dt", "0.02", "--script",
                            script, "--data-dir", dir_ / "a", "--trace", dir_ / "a.trace", "--log",
                            dir_ / "a.log", "--record", dir_ / "a.replay"},
                           &err2),
                  0)
            << err2;
    }
    void TearDown() override { fs::current_path(before_); }

    // GoogleTest builds a new fixture for each test, so two tests can both write u.trace without
    // meeting each other's files.
    engine::testing::TempDirectory dir_;
    fs::path before_;
};

TEST_F(ReplayTest, GivesTheRunsLogTraceAndStoreByteForByte) {
    std::string err;
    // Nothing has written to b before this, so whatever its store lists afterwards came out of the
    // recording.
    ASSERT_EQ(Headless({"--headless", "--replay", dir_ / "a.replay", "--data-dir", dir_ / "b", "--trace",
                        dir_ / "b.trace", "--log", dir_ / "b.log"},
                       &err),
              0)
        << err;
    EXPECT_EQ(err, "");
    // A run told nothing of the system's languages or motion writes the header older builds wrote
    // (and read), which replays as it always did.
    const std::string recording = ReadAll(dir_ / "a.replay");
    const std::string header = recording.substr(0, recording.find('\n'));
    // The build id differs from build to build, so the comparison starts after it, at the seed.
    EXPECT_EQ(header.substr(header.find(" seed ")),
              " seed 11 scene game platform headless screen 1080 1920 dev 0");
    const std::string trace = ReadAll(dir_ / "a.trace");
    // Without a dump in the trace, the equality below would say little about the state of the
    // scene.
    ASSERT_NE(trace.find("\"kind\":\"dump\""), std::string::npos);
    EXPECT_EQ(ReadAll(dir_ / "b.trace"), trace);
    EXPECT_EQ(ReadAll(dir_ / "b.log"), ReadAll(dir_ / "a.log"));
    // Keeps two empty lists from passing as equal stores.
    EXPECT_NE(StoreList(dir_ / "a").find("note"), std::string::npos);
    EXPECT_EQ(StoreList(dir_ / "b"), StoreList(dir_ / "a"));

    // A replay's own recording is the recording again.
    ASSERT_EQ(Headless({"--headless", "--replay", dir_ / "a.replay", "--data-dir", dir_ / "c", "--record",
                        dir_ / "c.replay"}),
              0);
    // The commands and frame times parsed from a.replay pass through the writer again, so equal
    // bytes show that reading and writing lose nothing.
    EXPECT_EQ(ReadAll(dir_ / "c.replay"), ReadAll(dir_ / "a.replay"));
}

// A run on a system in German that asks for reduced motion from the start, stops asking and asks
// again while it plays (as a phone's setting changes under the page): the replay speaks German and
// sees each change in the same frame. Without those header fields it would play otherwise.
TEST_F(ReplayTest, TheSystemsLanguagesAndReducedMotionReplay) {
    const std::string label = "/UI/Play/TopBar/LevelFrom";
    {
        // The block ends the session's life before its recording and trace are read back.
        SessionOptions options;
        options.scene = "game";
        options.seed = 5;
        options.memoryStore = true;
        options.logToStderr = false;
        options.frames = 90;
        options.recordPath = dir_ / "m.replay";
        options.tracePath = dir_ / "m.trace";
        // The label is dumped at frames 5 and 80, on both sides of the motion changes at 30 and
        // 60, with a press held from 20 to 50 across the first of them.
        options.script =
            ParseScript("5 dump " + label + "\n20 down 0.5 0.6\n50 up\n80 dump " + label + "\n").commands;
        PlatformHooks hooks = HeadlessPlatform();
        hooks.languages = [] { return std::vector<std::string>{"de-DE", "en"}; };
        hooks.reducedMotion = true;
        Session session(options, hooks);
        ASSERT_TRUE(session.Start()) << session.message();
        // BeginFrame comes first because the frame number read after it decides which change
        // belongs to this frame. The frame time depends on that number too: it cycles through
        // 0.015, 0.016, 0.017 and 0.018, so the recording has to keep times that change every
        // frame.
        do {
            session.BeginFrame();
            if (session.frame() == 30) session.SetPrefersReducedMotion(false);
            if (session.frame() == 60) session.SetPrefersReducedMotion(true);
            // Gives the value already in force: true up to frame 29, false from 30 to 59, true
            // from 60 on.
            session.SetPrefersReducedMotion(session.frame() < 30 || session.frame() >= 60); // no change
        } while (session.Step(0.015 + 0.001 * static_cast<double>(session.frame() % 4)));
        ASSERT_EQ(session.Finish(), 0) << session.message();
    }
    const std::string recording = ReadAll(dir_ / "m.replay");
    // The leading space and the closing newline pin these fields to the end of the header line,
    // and let the cut further down leave a whole line behind.
    const std::string fields = " languages de-DE,en motion reduced\n";
    ASSERT_NE(recording.find(fields), std::string::npos) << recording;
    EXPECT_NE(recording.find("\n30 motion full\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("\n60 motion reduced\n"), std::string::npos) << recording;
    const std::string trace = ReadAll(dir_ / "m.trace");
    EXPECT_NE(trace.find("KAPITEL 1"), std::string::npos);
    EXPECT_NE(trace.find("{\"frame\":30,\"kind\":\"log\",\"line\":\"[engine] the system no longer asks"),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("{\"frame\":60,\"kind\":\"log\",\"line\":\"[engine] the system asks for reduced"),
              std::string::npos)
        << trace;

    std::string err;
    // The command line names no language and no motion preference, so the German text has to come
    // from the recording's header.
    ASSERT_EQ(Headless({"--headless", "--replay", dir_ / "m.replay", "--trace", dir_ / "r.trace"}, &err), 0)
        << err;
    EXPECT_EQ(ReadAll(dir_ / "r.trace"), trace);

    std::string told = recording;
    // Takes out the two header fields but leaves the motion lines at frames 30 and 60 in place.
    told.replace(told.find(fields), fields.size(), "\n");
    std::ofstream(dir_ / "untold.replay", std::ios::binary) << told;
    ASSERT_EQ(Headless({"--headless", "--replay", dir_ / "untold.replay", "--trace", dir_ / "u.trace"}, &err),
              0)
        << err;
    EXPECT_NE(ReadAll(dir_ / "u.trace").find("CHAPTER 1"), std::string::npos);
    // Without the header field the run starts with full motion, so the change to full at frame 30
    // changes nothing and logs nothing.
    EXPECT_EQ(ReadAll(dir_ / "u.trace").find("the system no longer asks"), std::string::npos);
}

TEST_F(ReplayTest, UntilStopsAfterThatFrame) {
    ASSERT_EQ(Headless({"--headless", "--replay", dir_ / "a.replay", "--until", "210", "--trace",
                        dir_ / "u.trace"}),
              0);
    // The frames before it as in the run; frame 210 ends the replay (the teardown's lines carry it).
    const std::string trace = ReadAll(dir_ / "u.trace");
    // Compared only up to 209, because frame 210 also carries the lines of the teardown, which the
    // full run writes at its own end.
    const std::string before = TraceUpTo(ReadAll(dir_ / "a.trace"), 209);
    EXPECT_EQ(trace.substr(0, before.size()), before);
    // Cutting at 210 must take nothing away, which shows that no line has a later frame.
    EXPECT_EQ(TraceUpTo(trace, 210), trace);
    // A replay that stopped a frame early would pass both checks above, but not this one.
    EXPECT_NE(trace.find("{\"frame\":210,"), std::string::npos);
}

TEST_F(ReplayTest, AnotherBuildsRecordingWarnsAndPlaysAndStrictRefusesIt) {
    std::string text = ReadAll(dir_ / "a.replay");
    // " build " is seven characters, so build points at the first character of the id; the id runs
    // to the next space and the rest of the header stays as it was.
    const size_t build = text.find(" build ") + 7;
    text.replace(build, text.find(' ', build) - build, "elsewhere");
    std::ofstream(dir_ / "other.replay", std::ios::binary) << text;

    std::string err;
    ASSERT_EQ(Headless({"--headless", "--replay", dir_ / "other.replay", "--trace", dir_ / "o.trace"}, &err),
              0);
    EXPECT_NE(err.find("warning: " + (dir_ / "other.replay") + " was recorded by build elsewhere"),
              std::string::npos)
        << err;
    // The foreign id costs a warning and nothing else: the run itself is the same.
    EXPECT_EQ(ReadAll(dir_ / "o.trace"), ReadAll(dir_ / "a.trace"));

    EXPECT_EQ(
        Headless({"--headless", "--replay", dir_ / "other.replay", "--strict", "--trace", dir_ / "s.trace"},
                 &err),
        2);
    EXPECT_NE(err.find("--strict plays only this build's recordings"), std::string::npos) << err;
    // This recording is from the running build, so here it is --frames beside --replay that is
    // refused, not the build.
    EXPECT_EQ(Headless({"--headless", "--replay", dir_ / "a.replay", "--strict", "--frames", "3"}, &err), 2);
}

TEST_F(ReplayTest, BadRecordingsAndOptionsExit2) {
    const std::string good = ReadAll(dir_ / "a.replay");
    // Cuts inside the last line, leaving its frame number without the word end.
    std::ofstream(dir_ / "cut.replay", std::ios::binary) << good.substr(0, good.rfind(" end"));
    std::string err;
    EXPECT_EQ(Headless({"--headless", "--replay", dir_ / "cut.replay"}, &err), 2);
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(err.rfind("replay:", 0), 0u) << err;
    EXPECT_EQ(Headless({"--headless", "--replay", dir_ / "missing.replay"}, &err), 2);
    EXPECT_NE(err.find("cannot read the recording"), std::string::npos) << err;
    // A recording already fixes the seed and the script, so neither may be given beside it;
    // --until and --strict need a replay to act on; and --until 0 lies below the first frame,
    // which is 1.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--headless", "--replay", dir_ / "a.replay", "--seed", "3"},
             {"--headless", "--replay", dir_ / "a.replay", "--script", dir_ / "a.replay"},
             {"--headless", "--until", "3", "--frames", "5"},
             {"--headless", "--strict", "--frames", "5"},
             {"--headless", "--replay", dir_ / "a.replay", "--until", "0"}})
        EXPECT_EQ(Headless(args, &err), 2) << args[2];
}

TEST_F(ReplayTest, WithoutADataDirTheUsersOwnIsLeftAlone) {
    engine::testing::TempDirectory home;
    // The values are copied because setenv may invalidate what getenv returned. After that oldXdg
    // only tells whether the variable was set at all.
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    ::setenv("HOME", home.path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    const int code = Headless({"--headless", "--replay", dir_ / "a.replay", "--trace", dir_ / "t.trace"});
    ::setenv("HOME", oldHome.c_str(), 1);
    // An unset variable is not the same as an empty one, so it is removed again rather than set to
    // nothing.
    if (oldXdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(code, 0);
    // Both variables point into home, so even an empty directory created for the user's data would
    // show here.
    EXPECT_TRUE(fs::is_empty(home.path()));
    EXPECT_EQ(ReadAll(dir_ / "t.trace"), ReadAll(dir_ / "a.trace"));
}

} // namespace
