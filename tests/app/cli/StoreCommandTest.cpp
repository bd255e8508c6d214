// The "store" command: each verb's output and exit code, and rejection of bad input.
#include "app/cli/StoreCommand.h"
#include "engine/store/sqlite/SqliteStore.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/SqliteVfsShim.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Runs the store command in-process against temporary data directories and checks its exit code,
// output and error text. RunStore packs these into a Result, and calls within a test share only
// the directory they are given, so a value set by one is read back by the next. The codes told
// apart are 0 for done, 1 for a change that was not saved, 2 for bad arguments and 3 for an absent
// key. Refused commands are also checked for what they must not do: print to the output stream or
// create a database.
struct Result {
    int code;
    std::string out;
    std::string err;
};

// Keeps the two streams apart, so a test can require that a failed command writes nothing where a
// caller would read values.
Result RunStore(const std::vector<std::string>& args, const std::string& dataDir) {
    std::ostringstream out;
    std::ostringstream err;
    int code = RunStoreCommand(args, dataDir, out, err);
    return {code, out.str(), err.str()};
}

TEST(StoreCommand, SetGetListClear) {
    engine::testing::TempDirectory dir;
    const std::string& d = dir.path();
    // The lowest 32-bit integer is still accepted; one less, -2147483649, is among the refused
    // values of the next test.
    EXPECT_EQ(RunStore({"set", "diamond", "int", "-2147483648"}, d).code, 0);
    EXPECT_EQ(RunStore({"set", "WinPosZ", "float", "0.1"}, d).code, 0);
    EXPECT_EQ(RunStore({"set", "PlayerName", "string", "Ann Lee"}, d).code, 0);
    // Empty text is a proper value for a string, though it is refused for int and float. It is
    // listed with nothing after the second tab.
    EXPECT_EQ(RunStore({"set", "Empty", "string", ""}, d).code, 0);

    Result get = RunStore({"get", "WinPosZ"}, d);
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.out, "0.1\n");
    EXPECT_EQ(RunStore({"get", "diamond"}, d).out, "-2147483648\n");

    Result list = RunStore({"list"}, d);
    EXPECT_EQ(list.code, 0);
    // Entries come in byte order of their keys, not in the order they were set: capitals sort
    // before small letters, so diamond comes last.
    EXPECT_EQ(list.out, "Empty\tstring\t\nPlayerName\tstring\tAnn Lee\nWinPosZ\tfloat\t0.1\n"
                        "diamond\tint\t-2147483648\n");

    // --data-dir in the arguments wins over the caller's directory.
    Result elsewhere = RunStore({"get", "diamond", "--data-dir", d}, d + "/unused");
    EXPECT_EQ(elsewhere.out, "-2147483648\n");

    EXPECT_EQ(RunStore({"clear"}, d).code, 0);
    EXPECT_EQ(RunStore({"list"}, d).out, "");
    Result absent = RunStore({"get", "diamond"}, d);
    // A code of its own lets a caller tell a key that is not there from a mistyped command, which
    // gives 2.
    EXPECT_EQ(absent.code, 3);
    EXPECT_EQ(absent.out, "");
    EXPECT_NE(absent.err.find("diamond"), std::string::npos);
}

TEST(StoreCommand, BadUsageAndValuesExitTwoAndChangeNothing) {
    engine::testing::TempDirectory dir;
    const std::string& d = dir.path();
    // A number must fill its whole argument, so a leading space or trailing letters are refused.
    // 2147483648 and -2147483649 lie one past either end of a 32-bit int, and 1e39 is beyond the
    // largest float, about 3.4e38. The data directory option needs a value that is not empty and
    // may be given only once.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"list", "extra"},
        {"get"},
        {"get", "a", "b"},
        {"set", "k", "int"},
        {"set", "k", "bool", "1"},
        {"set", "k", "int", "abc"},
        {"set", "k", "int", "12abc"},
        {"set", "k", "int", " 12"},
        {"set", "k", "int", ""},
        {"set", "k", "int", "2147483648"},
        {"set", "k", "int", "-2147483649"},
        {"set", "k", "int", "1.5"},
        {"set", "k", "float", "abc"},
        {"set", "k", "float", "1.5x"},
        {"set", "k", "float", "nan"},
        {"set", "k", "float", "inf"},
        {"set", "k", "float", "1e39"},
        {"set", "k", "float", ""},
        {"clear", "now"},
        {"list", "--data-dir"},
        {"list", "--data-dir", ""}, // never the user's own store in its place
        {"list", "--data-dir="},
        {"list", "--data-dir", d, "--data-dir", d},
    };
    for (const auto& args : cases) {
        Result result = RunStore(args, d);
        std::string shown;
        // Quotes make empty arguments and leading spaces visible in a failure message.
        for (const auto& a : args)
            shown += "'" + a + "' ";
        EXPECT_EQ(result.code, 2) << shown;
        EXPECT_NE(result.err.find("usage:"), std::string::npos) << shown;
        EXPECT_EQ(result.out, "") << shown;
    }
    // Looked at once after all the cases: if even one of them had created the database in this
    // directory, it would still be here.
    EXPECT_FALSE(std::filesystem::exists(d + "/store.db"));
}

TEST(StoreCommand, UnsavableChangeExitsOne) {
    engine::testing::TempDirectory dir;
    const std::string blocked = dir / "file";
    { std::ofstream(blocked) << "x"; }
    // The data directory named here is a regular file, so no database can be created below it.
    Result result = RunStore({"set", "k", "int", "1"}, blocked);
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("warning"), std::string::npos);
}

// Every verb fails with a message where no store can be opened, and none leaves a store behind.
TEST(StoreCommand, UnopenableStoreFailsEveryVerb) {
    engine::testing::TempDirectory dir;
    const std::string file = dir / "file";
    { std::ofstream(file) << "x"; }
    const std::string taken = dir / "taken";
    // A directory stands where the database file belongs, so the data directory is fine but the
    // store in it cannot be opened.
    std::filesystem::create_directories(taken + "/store.db");
    const std::vector<std::string> places = {file, "/dev/null", taken};
    const std::vector<std::vector<std::string>> verbs = {
        {"list"}, {"get", "diamond"}, {"set", "diamond", "int", "1"}, {"clear"}};
    for (const std::string& place : places)
        for (const std::vector<std::string>& verb : verbs) {
            SCOPED_TRACE(place + " " + verb[0]);
            Result result = RunStore(verb, place);
            // Only failure is required, so the exact code is left open for each verb.
            EXPECT_NE(result.code, 0);
            EXPECT_EQ(result.out, "");
            EXPECT_NE(result.err.find("store"), std::string::npos);
        }
    // Even clear must leave alone what stands at the database's path.
    EXPECT_TRUE(std::filesystem::is_directory(taken + "/store.db"));
}

// A store that can only be read (a read-only medium, or a full disk with the stub of a shared-memory
// file a game left there) lists and gets its values; a change to it is reported unsaved.
TEST(StoreCommand, ReadOnlyStoreIsListedAndRefusesChanges) {
    using Medium = engine::testing::SqliteVfsShim::Medium;
    for (Medium medium : {Medium::ReadOnly, Medium::Full}) {
        SCOPED_TRACE(medium == Medium::Full ? "full disk" : "read-only medium");
        engine::testing::TempDirectory dir;
        const std::string& d = dir.path();
        // Saved before the shim exists, since changes fail once it is in place; the reads below
        // must find this entry.
        ASSERT_EQ(RunStore({"set", "Stats_MaxFinishedLevel", "int", "7"}, d).code, 0);
        engine::testing::SqliteVfsShim shim(medium);
        // The failed write leaves the shared-memory file behind, which is the state the reads
        // below have to cope with. The key it tried to set must not show up in the list.
        if (medium == Medium::Full) {
            EXPECT_EQ(RunStore({"set", "diamond", "int", "1"}, d).code, 1);
            EXPECT_TRUE(std::filesystem::exists(d + "/store.db-shm"));
        }
        Result list = RunStore({"list"}, d);
        EXPECT_EQ(list.code, 0) << list.err;
        EXPECT_EQ(list.out, "Stats_MaxFinishedLevel\tint\t7\n");
        EXPECT_EQ(RunStore({"get", "Stats_MaxFinishedLevel"}, d).out, "7\n");
        EXPECT_EQ(RunStore({"set", "Stats_MaxFinishedLevel", "int", "8"}, d).code, 1);
        EXPECT_EQ(RunStore({"clear"}, d).code, 1);
    }
}

} // namespace

// A key that could not be told apart in a list line is refused; keys and values already stored that
// way (by another version, by hand) are listed quoted, one entry per line.
TEST(StoreCommand, KeysThatCannotBePrintedPlainlyAreRefusedAndListedQuoted) {
    engine::testing::TempDirectory dir;
    const std::string& d = dir.path();
    // A tab or newline in a key would forge list output: the third key would print as two lines.
    // The explicit length 4 keeps the zero byte; without it the string would end there and be the
    // acceptable key n.
    for (const std::string& key : {std::string(), std::string("a\tb"), std::string("a\nint\t1"),
                                   std::string("\r"), std::string("x\x7f"), std::string("n\0ul", 4)}) {
        Result set = RunStore({"set", key, "int", "1"}, d);
        EXPECT_EQ(set.code, 2) << key;
        EXPECT_NE(set.err.find("KEY"), std::string::npos) << set.err;
    }
    EXPECT_FALSE(std::filesystem::exists(d + "/store.db"));

    {
        // Writes through the store class to get past the command's check of keys. The enclosing
        // block destroys the store before the command opens the same directory.
        engine::SqliteStore store(d);
        store.SetInt("", 1);
        store.SetInt("a\tb", 2);
        store.SetString("PlayerName", "x\ny\t\"z\\");
        store.SetString("Quoted", "\"plain?");
        store.SetString("Bytes", std::string("Z\0\xff", 3));
        store.SetString("Empty", "");
        store.SetString("Unicode", "Zoë ✓");
    }
    Result list = RunStore({"list"}, d);
    EXPECT_EQ(list.code, 0);
    // Quoting is used only where plain text would mislead. A value that itself begins with a quote
    // is quoted and escaped, the invalid byte 0xff becomes an escape, and valid UTF-8 stays as it
    // is. An empty value stays blank, but an empty key is shown as a pair of quotes.
    EXPECT_EQ(list.out, "\"\"\tint\t1\n"
                        "Bytes\tstring\t\"Z\\x00\\xff\"\n"
                        "Empty\tstring\t\n"
                        "PlayerName\tstring\t\"x\\ny\\t\\\"z\\\\\"\n"
                        "Quoted\tstring\t\"\\\"plain?\"\n"
                        "Unicode\tstring\tZoë ✓\n"
                        "\"a\\tb\"\tint\t2\n");
    EXPECT_EQ(RunStore({"get", "PlayerName"}, d).out, "x\ny\t\"z\\\n"); // get gives the value as it is
}
