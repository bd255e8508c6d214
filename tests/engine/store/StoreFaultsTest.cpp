// Faults of the medium under the SQLite store, injected through the file-system shim (so that they
// hold for root and need no mount): a full disk at start that frees during the session, a file that
// cannot be read at all, and the store's files removed while it is open. In every case what was
// stored before the fault is there afterwards.
#include "engine/core/Log.h"
#include "engine/store/sqlite/SqliteStore.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/SqliteVfsShim.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Medium = testing::SqliteVfsShim::Medium;

struct ScopedCapture {
    ScopedCapture() { Log::AddSink(&sink); }
    ~ScopedCapture() { Log::RemoveSink(&sink); }
    int Count(const std::string& part) const {
        int n = 0;
        for (const std::string& line : sink.lines)
            n += line.find(part) != std::string::npos;
        return n;
    }
    CaptureSink sink;
};

// A player's progress. With inLog, the last value is committed into the write-ahead log and left
// there, as a killed game leaves it, so that a reader must take the log into account.
void StoreProgress(const std::string& dir, bool inLog) {
    {
        SqliteStore store(dir);
        store.SetInt("diamond", 5000);
        store.SetString("PlayerName", "Ann");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/store.db").c_str(), &db), SQLITE_OK);
    if (inLog) {
        ASSERT_EQ(sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    }
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; INSERT OR REPLACE INTO store (key, kind, ivalue) "
                           "VALUES ('Stats_LastFinishedLevel', 0, 12)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    if (inLog) {
        ASSERT_GT(fs::file_size(dir + "/store.db-wal"), 0u);
    }
}

void ExpectProgress(const std::string& dir, int diamonds) {
    SqliteStore store(dir);
    EXPECT_EQ(store.GetInt("diamond"), diamonds);
    EXPECT_EQ(store.GetInt("Stats_LastFinishedLevel"), 12);
    EXPECT_EQ(store.GetString("PlayerName"), "Ann");
}

// A frame of the game: a batch, a change read from the store, the commit.
void EarnDiamonds(SqliteStore& store, int diamonds) {
    store.BeginBatch();
    store.SetInt("diamond", store.GetInt("diamond") + diamonds);
    store.Commit();
}

TEST(StoreFaults, AFullDiskStoreIsReadAndSavedOnceSpaceComesBack) {
    for (bool inLog : {false, true}) {
        SCOPED_TRACE(inLog ? "last value in the log" : "all in the file");
        testing::TempDirectory dir;
        StoreProgress(dir.path(), inLog);
        testing::SqliteVfsShim shim(Medium::Full);
        ScopedCapture capture;
        {
            SqliteStore store(dir.path());
            EXPECT_TRUE(store.IsReadOnly());
            EXPECT_EQ(store.GetInt("diamond"), 5000);
            EXPECT_EQ(store.GetInt("Stats_LastFinishedLevel"), 12);
            EarnDiamonds(store, 88);
            EarnDiamonds(store, 2);
            EXPECT_FALSE(store.IsSaved());
            shim.SetMedium(Medium::Writable);
            EarnDiamonds(store, 10);
            EXPECT_TRUE(store.IsSaved());
            EXPECT_FALSE(store.IsReadOnly());
        }
        EXPECT_EQ(capture.Count("cannot be written now"), 1) << capture.sink.lines.size();
        EXPECT_EQ(capture.sink.lines.size(), 1u);
        ExpectProgress(dir.path(), 5100);
    }
}

// The shared-memory file a full disk leaves behind (SQLite cut it to three bytes and could not grow
// it) does not keep the next session from reading the store.
TEST(StoreFaults, TheStubOfASharedMemoryFileLeftOnAFullDiskIsNoObstacle) {
    testing::TempDirectory dir;
    StoreProgress(dir.path(), true);
    testing::SqliteVfsShim shim(Medium::Full);
    {
        SqliteStore first(dir.path());
        EarnDiamonds(first, 1);
    }
    ASSERT_TRUE(fs::exists(dir / "store.db-shm"));
    SqliteStore second(dir.path());
    EXPECT_TRUE(second.IsOpen());
    EXPECT_EQ(second.GetInt("diamond"), 5000);
    EXPECT_EQ(second.GetInt("Stats_LastFinishedLevel"), 12);
}

// A file that holds values but cannot be read: the session runs on defaults, and when the file
// can be read later in the session, the values it holds are left as stored and only keys it lacks
// are saved; a clear of the session clears only what the session wrote.
TEST(StoreFaults, ValuesThatCouldNotBeReadAreNeverWrittenOver) {
    for (bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "with a clear" : "with changes");
        testing::TempDirectory dir;
        StoreProgress(dir.path(), false);
        testing::SqliteVfsShim shim(Medium::Unreadable);
        ScopedCapture capture;
        {
            SqliteStore store(dir.path());
            EXPECT_FALSE(store.IsOpen());
            EXPECT_EQ(store.GetInt("diamond"), 0);
            EarnDiamonds(store, 88);
            store.SetInt("Stats_LastFinishedLevel", 1);
            if (clear) store.DeleteAll();
            store.SetInt("MusicEnabled", 0);
            shim.SetMedium(Medium::Writable);
            EarnDiamonds(store, 2);
            EXPECT_TRUE(store.IsOpen());
            EXPECT_EQ(store.GetInt("diamond"), clear ? 2 : 90); // the session goes on with its own
            store.SetInt("Stats_LastFinishedLevel", 2);
        }
        EXPECT_EQ(capture.Count("cannot read"), 1);
        EXPECT_EQ(capture.sink.lines.size(), 1u);
        ExpectProgress(dir.path(), 5000);
        SqliteStore reopened(dir.path());
        EXPECT_EQ(reopened.GetInt("MusicEnabled", 1), 0);
    }
}

struct Removal {
    const char* name;
    std::function<void(const testing::TempDirectory& dir, const std::string& data)> remove;
};

void PrintTo(const Removal& r, std::ostream* os) {
    *os << r.name;
}

class StoreFaultsRemoved : public ::testing::TestWithParam<Removal> {};

// The store's files removed under a running game: noticed, said once, and the session's values
// (those saved before the removal and those after) go to a new store, whether the session changes
// anything after the removal or only ends.
TEST_P(StoreFaultsRemoved, TheSessionsValuesGoToANewStore) {
    for (bool changeAfter : {false, true}) {
        SCOPED_TRACE(changeAfter ? "a change after the removal" : "only the end after the removal");
        testing::TempDirectory dir;
        const std::string data = dir / "data";
        ScopedCapture capture;
        {
            SqliteStore store(data);
            store.SetString("PlayerName", "Ann");
            store.SetInt("Stats_LastFinishedLevel", 12);
            store.SetInt("gone", 1);
            store.DeleteKey("gone");
            EarnDiamonds(store, 4990);
            GetParam().remove(dir, data);
            if (changeAfter) {
                EarnDiamonds(store, 10);
                EXPECT_TRUE(store.IsSaved());
                EXPECT_TRUE(fs::exists(data + "/store.db"));
            }
            for (int frame = 0; frame < 100; ++frame)
                store.Commit();
        }
        EXPECT_EQ(capture.Count("was removed while the game ran"), 1);
        EXPECT_EQ(capture.sink.lines.size(), 1u);
        ExpectProgress(data, changeAfter ? 5000 : 4990);
        SqliteStore reopened(data);
        EXPECT_FALSE(reopened.HasKey("gone"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, StoreFaultsRemoved,
    ::testing::Values(
        Removal{"File", [](const auto&, const std::string& data) { fs::remove(data + "/store.db"); }},
        Removal{"Log", [](const auto&, const std::string& data) { fs::remove(data + "/store.db-wal"); }},
        Removal{"SharedMemory",
                [](const auto&, const std::string& data) { fs::remove(data + "/store.db-shm"); }},
        Removal{"AllThree",
                [](const auto&, const std::string& data) {
                    for (const char* name : {"/store.db", "/store.db-wal", "/store.db-shm"})
                        fs::remove(data + name);
                }},
        Removal{"Directory", [](const auto&, const std::string& data) { fs::remove_all(data); }}),
    [](const ::testing::TestParamInfo<Removal>& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine
