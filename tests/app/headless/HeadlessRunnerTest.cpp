// The headless runner end to end on the demo scene: the same seed and script give the same log and
// trace byte for byte, bad command lines and scripts exit 2 naming the problem, and scripted actions
// that cannot be carried out exit 3.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "app/cli/CommandLine.h"
#include "app/cli/StoreCommand.h"
#include "app/headless/HeadlessRunner.h"
#include "app/session/Script.h"
#include "engine/core/Log.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/AssetsAt.h"

namespace {

using tests::AssetsAt;

using Json = nlohmann::json;

// Runs the headless game in-process and judges it from outside, by exit code, error text, log and
// trace. The fixture points the asset root at the demo scene; RunDemo then builds a command line,
// runs it and reads both output files back, while Script turns text into a script file to pass
// along. The tag given to RunDemo names the data directory and outputs, so runs that are to be
// compared need different tags. Codes run from 0 for success through 1 for bad scene data, 2 for a
// refused command line or script and 3 for a failed action to 4 for an unwritable output.
std::string SourceDir() {
    return TB_SOURCE_DIR;
}
std::string DemoScript() {
    return SourceDir() + "/tests/scenarios/demo/demo.script";
}

// Gives an empty string when the file cannot be opened, so a run that was refused before creating
// its log reads as an empty log. Binary mode keeps the bytes exact for comparing runs.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Newlines are dropped and a final one adds no empty entry: "a\nb\n" gives a and b, and empty text
// gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Does not create missing directories, and a failed write goes unreported here, so the parent must
// exist first.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

struct RunResult {
    // A value that is none of the expected exit codes, so a result that was never filled in cannot
    // pass for one.
    int code = -1;
    std::string err, log, trace;
};

class HeadlessRunnerTest : public ::testing::Test {
protected:
    // The demo scene is test data: the runner finds it through TB_ASSETS, which names the demo's
    // own asset root for the length of a test.
    void SetUp() override { assets_.emplace(SourceDir() + "/tests/scenarios/demo"); }
    // Ends the redirection while the fixture still exists, rather than leaving it to the order in
    // which members are destroyed.
    void TearDown() override { assets_.reset(); }
    // The demo scene in a fresh data directory with its log and trace in the temporary directory.
    RunResult RunDemo(std::vector<std::string> extra, const std::string& tag = "run") {
        std::vector<std::string> args = {"--headless",
                                         "--scene",
                                         "demo",
                                         "--data-dir",
                                         dir_ / ("data-" + tag),
                                         "--log",
                                         dir_ / (tag + ".log"),
                                         "--trace",
                                         dir_ / (tag + ".trace")};
        // Extra options must not repeat the ones above, since giving an option twice can be
        // refused, as BadCommandLinesExit2 shows for --frames.
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream err;
        RunResult run;
        run.code = RunHeadless(args, err);
        run.err = err.str();
        // A refused run may leave no file, which reads as empty. With a reused tag, though, files
        // from an earlier run in the same test could be read instead.
        run.log = ReadAll(dir_ / (tag + ".log"));
        run.trace = ReadAll(dir_ / (tag + ".trace"));
        return run;
    }
    std::string Script(const std::string& text) {
        // The counter gives each script of a test its own file, script1.txt, script2.txt and so
        // on, so a later one does not overwrite an earlier one.
        const std::string path = dir_ / ("script" + std::to_string(++scripts_) + ".txt");
        Write(path, text);
        return path;
    }

    engine::testing::TempDirectory dir_;
    int scripts_ = 0;
    std::optional<AssetsAt> assets_;
};

TEST_F(HeadlessRunnerTest, SameSeedAndScriptGiveTheSameLogAndTrace) {
    const std::vector<std::string> args = {"--frames", "120", "--seed", "7", "--script", DemoScript()};
    // Different tags give each run its own fresh data directory, so nothing the first run saves
    // can influence the second.
    const RunResult first = RunDemo(args, "a");
    const RunResult second = RunDemo(args, "b");
    ASSERT_EQ(first.code, 0) << first.err;
    ASSERT_EQ(second.code, 0) << second.err;
    // Two empty logs would compare equal, so the first must hold something for the comparison to
    // mean anything.
    EXPECT_FALSE(first.log.empty());
    EXPECT_EQ(first.log, second.log);
    EXPECT_EQ(first.trace, second.trace);

    // The log file holds exactly the lines of the trace's log entries, in order.
    std::vector<std::string> traced;
    // These record that the expected entries were met at all; without them, a trace lacking the
    // dumps or the store listing would pass the loop unnoticed.
    bool counted = false, dumpedBall = false, listed = false;
    for (const std::string& line : Lines(first.trace)) {
        // Checks that the frame comes first on each line, and stops before the parser would throw
        // on a line that is no JSON object.
        ASSERT_EQ(line.rfind("{\"frame\":", 0), 0u) << line;
        const Json j = Json::parse(line);
        if (j["kind"] == "log") traced.push_back(j["line"]);
        // On a const Json, square brackets need the key to exist, so only kind, which each line
        // must have, is read that way unconditionally. Keys that some entries lack go through
        // value() with a default.
        if (j["kind"] == "dump" && j.value("type", "") == "DemoContactCounter") {
            EXPECT_EQ(j["frame"], 90);
            // The default of -1 makes a missing counter fail instead of passing for a real count.
            EXPECT_EQ(j["fields"].value("contacts", -1), 1) << line;
            counted = true;
        }
        if (j["kind"] == "dump" && j.value("object", "") == "Ball") {
            EXPECT_EQ(j.value("active", false), true) << line;
            EXPECT_TRUE(j.value("components", Json::object()).contains("DemoMover")) << line;
            dumpedBall = true;
        }
        if (j["kind"] == "store") listed = j["entries"].is_object();
    }
    EXPECT_TRUE(counted && dumpedBall && listed) << first.trace;
    EXPECT_EQ(traced, Lines(first.log));
    EXPECT_NE(first.log.find("Gate contact 1 with Ball"), std::string::npos) << first.log;
}

TEST_F(HeadlessRunnerTest, AnotherSeedRollsOtherDice) {
    const RunResult a = RunDemo({"--frames", "120", "--seed", "1"}, "a");
    const RunResult b = RunDemo({"--frames", "120", "--seed", "2"}, "b");
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    // The runs also differ in their tag, but the test above shows that two tags with one seed give
    // equal logs, so the difference comes from the seed.
    EXPECT_NE(a.log, b.log);
}

TEST_F(HeadlessRunnerTest, DumpShowsTheStateAtTheStartOfItsFrame) {
    // Before frame 1 nothing has run; the sequence's first step is at 0.5 s (about frame 30 at 1/60 s).
    const RunResult run =
        RunDemo({"--frames", "40", "--script", Script("1 dump DemoSequence\n40 dump DemoSequence\n")});
    ASSERT_EQ(run.code, 0) << run.err;
    std::vector<int> steps;
    for (const std::string& line : Lines(run.trace)) {
        const Json j = Json::parse(line);
        if (j["kind"] == "dump") steps.push_back(j["fields"].value("stepsDone", -1));
    }
    // By the start of frame 40, 39 frames of 1/60 s have passed, about 0.65 s. That is past the
    // first step at 0.5 s, so the count has gone from 0 to 1.
    EXPECT_EQ(steps, (std::vector<int>{0, 1}));
}

TEST_F(HeadlessRunnerTest, StoreListsEveryKeyOfTheDataDirectory) {
    std::ostringstream out, err;
    const std::string data = dir_ / "data-run"; // the directory RunDemo uses
    // Filled through the store command before the run, so the listing must show what was already
    // on disk and not just what the game itself wrote.
    ASSERT_EQ(RunStoreCommand({"set", "diamond", "int", "12"}, data, out, err), 0) << err.str();
    ASSERT_EQ(RunStoreCommand({"set", "WinPosZ", "float", "0.1"}, data, out, err), 0) << err.str();
    ASSERT_EQ(RunStoreCommand({"set", "name", "string", "Ann"}, data, out, err), 0) << err.str();
    const RunResult run = RunDemo({"--frames", "2", "--script", Script("2 store\n")});
    ASSERT_EQ(run.code, 0) << run.err;
    // Keys are in byte order, capitals first. The float must print as 0.1; simply widened to
    // double it would read 0.10000000149011612.
    EXPECT_NE(
        run.trace.find(
            "{\"frame\":2,\"kind\":\"store\",\"entries\":{\"WinPosZ\":{\"kind\":\"float\",\"value\":0.1},"
            "\"diamond\":{\"kind\":\"int\",\"value\":12},\"name\":{\"kind\":\"string\",\"value\":\"Ann\"}}}"),
        std::string::npos)
        << run.trace;
}

TEST_F(HeadlessRunnerTest, QuitStopsAfterItsFrame) {
    // No --frames is given: a quit in the script is enough to bound the run.
    const RunResult run = RunDemo({"--script", Script("3 quit\n")});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.trace);
    ASSERT_FALSE(lines.empty());
    // The last entry may belong to an earlier frame if frame 3 wrote nothing, so only a later
    // frame is an error.
    EXPECT_LE(Json::parse(lines.back())["frame"].get<int>(), 3);
}

TEST_F(HeadlessRunnerTest, BadScriptsExit2NamingTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 up\n2 fly\n", "script:2: unknown command \"fly\""},
        {"# comment\n1 down 0.5 2\n", "script:2: down: coordinates must lie in 0..1"},
        {"4 up\n\n3 up\n", "script:3: frame 3 comes after frame 4"},
        {"x up\n", "script:1: \"x\" is not a frame number"},
        {"1 move 0.5\n", "script:1: move takes 2 arguments, got 1"},
    };
    for (const auto& c : cases) {
        const RunResult run = RunDemo({"--frames", "5", "--script", Script(c.text)});
        EXPECT_EQ(run.code, 2) << c.text;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << c.text << "\n" << run.err;
        EXPECT_TRUE(run.log.empty()) << "nothing runs after a bad script";
    }
}

TEST_F(HeadlessRunnerTest, BadCommandLinesExit2) {
    // The options are refused for their form (not a number, negative, missing, repeated, empty) or
    // for their range: 1e300 is a valid double but beyond the largest float, about 3.4e38.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "ten"},
        {"--frames", "-1"},
        {"--dt", "0"},
        {"--dt", "fast"},
        {"--seed", "-3"},
        {"--bogus"},
        {"--frames"},
        {"--frames", "2", "--frames", "3"},
        {"--frames", "2", "--script", "/nonexistent/script"},
        {},                                  // neither --frames nor a quit
        {"--frames", "2", "--dt", "1e-300"}, // a float holds no such frame time: the clock would stop
        {"--frames", "2", "--dt", "1e300"},
        {"--frames", "2", "--data-dir", ""},
        {"--frames", "2", "--log="},
    };
    for (const auto& extra : cases) {
        // Apart from the case with an empty one, no data directory is named here, so these runs
        // count on being refused before a store is opened.
        std::vector<std::string> args = {"--headless", "--scene", "demo"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream err;
        EXPECT_EQ(RunHeadless(args, err), 2) << ::testing::PrintToString(extra);
        EXPECT_FALSE(err.str().empty());
    }
    std::ostringstream err;
    // A scene that does not exist is a bad argument and gives 2; one that exists but holds bad
    // data gives 1, as BadSceneDataExits1WithTheLoaderMessage checks.
    EXPECT_EQ(RunHeadless({"--headless", "--scene", "no_such_scene", "--frames", "1"}, err), 2);
    EXPECT_NE(err.str().find("assets/scenes/no_such_scene.json"), std::string::npos) << err.str();
}

TEST_F(HeadlessRunnerTest, ScriptFilesAreRegularFilesOfAtMost16MiB) {
    const std::string big = dir_ / "big.script";
    Write(big, "1 quit\n");
    // Grows the file to one byte over the limit. It still begins with a valid command, so its size
    // is the reason for refusing it.
    std::filesystem::resize_file(big, kMaxScriptBytes + 1);
    // /dev/zero never ends, so the kind of file has to be settled before reading; a loop that
    // reads to the end would not return.
    const struct {
        std::string path;
        const char* error;
    } cases[] = {
        {"/dev/zero", "the script \"/dev/zero\" is not a regular file"},
        {dir_.path(), "is not a regular file"},
        {big, "is larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        std::ostringstream err;
        EXPECT_EQ(RunHeadless({"--headless", "--scene", "demo", "--frames", "2", "--script", c.path}, err), 2)
            << c.path;
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
    }
}

TEST_F(HeadlessRunnerTest, ScriptMessagesEscapeControlBytes) {
    const RunResult bad = RunDemo({"--frames", "5", "--script", Script("1 jump\x1b[2J\x07\n")});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("script:1: unknown command \"jump\\x1b[2J\\x07\""), std::string::npos) << bad.err;
    // This script parses and fails only when the dump is carried out, hence 3 and not 2. Together
    // the two runs cover the messages of both stages.
    const RunResult missing = RunDemo({"--frames", "5", "--script", Script("1 dump No\x1bThing\n")});
    EXPECT_EQ(missing.code, 3);
    EXPECT_NE(missing.err.find("dump No\\x1bThing"), std::string::npos) << missing.err;
    for (const RunResult* run : {&bad, &missing})
        EXPECT_EQ(run->err.find('\x1b'), std::string::npos) << "no raw escape reaches the terminal";
}

TEST_F(HeadlessRunnerTest, OutputsThatAreTheStoresFilesAreRefused) {
    const std::string data = dir_ / "data";
    std::ostringstream out, storeErr;
    // A real value is saved first, so the read at the end can show that none of the refused runs
    // damaged the store.
    ASSERT_EQ(RunStoreCommand({"set", "diamond", "int", "12"}, data, out, storeErr), 0) << storeErr.str();
    // Each output option is tried against each file, since opening the database as a log would
    // overwrite the saved values.
    for (const char* option : {"--log", "--trace"})
        for (const char* file : {"store.db", "store.db-wal", "analytics.log"}) {
            std::ostringstream err;
            EXPECT_EQ(RunHeadless({"--headless", "--scene", "demo", "--frames", "1", "--data-dir", data,
                                   option, data + "/" + file},
                                  err),
                      2)
                << option << " " << file;
            EXPECT_NE(err.str().find("is one of the store's files"), std::string::npos) << err.str();
        }
    std::ostringstream listed, err;
    ASSERT_EQ(RunStoreCommand({"get", "diamond"}, data, listed, err), 0) << err.str();
    EXPECT_EQ(listed.str(), "12\n") << "the store is untouched";
}

TEST_F(HeadlessRunnerTest, ActionsThatCannotBeDoneExit3) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 up\n5 dump NoSuchThing\n", "script:2: dump NoSuchThing"},
        {"2 press ViewMainController.OnButtonPlayClick\n",
         "script:1: press ViewMainController.OnButtonPlayClick"},
    };
    for (const auto& c : cases) {
        const RunResult run = RunDemo({"--frames", "10", "--script", Script(c.text)});
        EXPECT_EQ(run.code, 3) << c.text;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
}

TEST_F(HeadlessRunnerTest, BadSceneDataExits1WithTheLoaderMessage) {
    // A scene outside the assets folder cannot be named, so the runner is pointed at a copy of the
    // tree through TB_ASSETS.
    const std::string root = dir_ / "root";
    std::filesystem::create_directories(root + "/assets/scenes");
    // Valid JSON with a number where a name belongs, so it is the scene loader and not the JSON
    // parser that has to object.
    Write(root + "/assets/scenes/broken.json", "{ \"objects\": [ { \"name\": 3 } ] }");
    // Takes over from the fixture's demo root for the rest of this test and is gone again before
    // TearDown runs.
    const AssetsAt assets(root);
    std::ostringstream err;
    const int code =
        RunHeadless({"--headless", "--scene", "broken", "--frames", "1", "--data-dir", dir_ / "d"}, err);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.str().find("assets/scenes/broken.json"), std::string::npos) << err.str();
}

TEST_F(HeadlessRunnerTest, WithoutHeadlessTheWindowIsAskedFor) {
    std::ostringstream err;
    // The second argument is the function that opens the window. An empty one stands for a build
    // without a window, and the request is refused with 2.
    EXPECT_EQ(RunTetherblade({}, {}, err), 2);
    EXPECT_EQ(err.str(), "tetherblade: this build has no window; use --headless\n");
    bool windowRan = false;
    // The comma expression sets the flag and then returns 0, which must come back as the exit
    // code.
    EXPECT_EQ(RunTetherblade(
                  {"--dev"}, [&](const std::vector<std::string>&) { return windowRan = true, 0; }, err),
              0);
    EXPECT_TRUE(windowRan);
}

} // namespace

// A log or trace that cannot be written (a full disk) stops the run with exit 4 and says which file
// and why, and the other output is still written whole.
TEST_F(HeadlessRunnerTest, OutputsThatCannotBeWrittenExit4) {
    // On Linux this device can be opened, but writing to it fails with "No space left on device",
    // which imitates a full disk. The test is skipped where it does not exist.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const char* option : {"--log", "--trace"}) {
        SCOPED_TRACE(option);
        const std::string other = std::string(option) == "--log" ? "--trace" : "--log";
        // Adding 2 skips the dashes, so --log gives log-other.txt and each round has its own file.
        const std::string otherPath = dir_ / (std::string(option + 2) + "-other.txt");
        std::ostringstream err;
        const int code =
            RunHeadless({"--headless", "--scene", "demo", "--data-dir", dir_ / "data", "--frames", "120",
                         "--script", DemoScript(), option, "/dev/full", other, otherPath},
                        err);
        EXPECT_EQ(code, 4);
        const std::string what = std::string(option) == "--log" ? "the log" : "the trace";
        EXPECT_NE(
            err.str().find("tetherblade: cannot write " + what + " \"/dev/full\" (No space left on device)"),
            std::string::npos)
            << err.str();
        const std::string written = ReadAll(otherPath);
        EXPECT_FALSE(written.empty());
        EXPECT_EQ(written.back(), '\n') << "cut in the middle of a line";
    }
}
