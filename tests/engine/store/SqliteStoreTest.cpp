// The SQLite store: persistence across reopening, corrupt files moved aside, malformed rows dropped,
// writes refused by the medium kept in memory and saved later, read-only stores read, batched writes
// committed together.
#include "engine/store/sqlite/SqliteStore.h"
#include "engine/core/Log.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/SqliteVfsShim.h"

#include <bit>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Captures every log line while alive.
struct ScopedCapture {
    // The log is given the address of the member, so the destructor has to unregister it; its body
    // runs before the member is destroyed.
    ScopedCapture() { Log::AddSink(&sink); }
    ~ScopedCapture() { Log::RemoveSink(&sink); }
    CaptureSink sink;
};

// Returns bare file names without the directory, in no particular order, so callers join them with
// the directory before opening one.
std::vector<std::string> AsideFiles(const std::string& dir) {
    std::vector<std::string> found;
    for (const auto& item : fs::directory_iterator(dir)) {
        std::string name = item.path().filename().string();
        if (name.starts_with("store.db.corrupt-")) found.push_back(name);
    }
    return found;
}

// ASSERT_EQ needs a function returning void, and a failure leaves only this helper, not the test
// that called it.
void Exec(sqlite3* db, const char* sql) {
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
}

// Goes around SqliteStore to make contents its interface does not offer. sqlite3_open creates a
// missing file, which the OtherSchema case relies on.
void WithRawDatabase(const std::string& path, const std::function<void(sqlite3*)>& body) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    body(db);
    sqlite3_close(db);
}

TEST(SqliteStore, ReopenKeepsEveryValueAndRemoval) {
    testing::TempDirectory dir;
    const std::string data = dir / "nested/data"; // created when missing
    // Sign bit plus the lowest mantissa bit: the negative number closest to zero. Flushing
    // denormals or printing too few digits would lose it.
    const float tricky = std::bit_cast<float>(0x80000001u);
    {
        SqliteStore store(data);
        EXPECT_TRUE(store.IsOpen());
        store.SetInt("diamond", 1234);
        store.SetInt("min", std::numeric_limits<int32_t>::min());
        store.SetFloat("WinPosZ", tricky);
        store.SetFloat("nan", std::bit_cast<float>(0xffc00001u));
        // Holds a NUL and a byte that is not valid UTF-8, so the text has to be stored by length
        // and without conversion.
        store.SetString("PlayerName", std::string("Z\0\xff", 3));
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
        EXPECT_TRUE(store.IsSaved());
    }
    EXPECT_TRUE(fs::is_regular_file(data + "/store.db"));
    SqliteStore store(data);
    EXPECT_EQ(store.GetInt("diamond"), 1234);
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat("WinPosZ")), 0x80000001u);
    EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat("nan")), 0xffc00001u);
    EXPECT_EQ(store.GetString("PlayerName"), std::string("Z\0\xff", 3));
    EXPECT_FALSE(store.HasKey("gone"));
    // Five keys remain: diamond, min, WinPosZ, nan and PlayerName.
    EXPECT_EQ(store.List().size(), 5u);

    store.DeleteAll();
    // Opened while the first store is still open, so the clear must already be visible in the file
    // and cannot wait for a destructor.
    SqliteStore again(data);
    EXPECT_TRUE(again.List().empty());
}

// One way to spoil a store file. make gets the full path of store.db and must leave a file there,
// because the test measures its size next.
struct CorruptCase {
    const char* name;
    std::function<void(const std::string& file)> make;
};

void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

class SqliteStoreCorrupt : public ::testing::TestWithParam<CorruptCase> {};

// Each kind of damage must end the same way: an empty, writable store, one warning, and the old
// file under a new name.
TEST_P(SqliteStoreCorrupt, IsMovedAsideWithOneWarningAndTheGameGoesOn) {
    testing::TempDirectory dir;
    const std::string file = dir / "store.db";
    GetParam().make(file);
    const uintmax_t size = fs::file_size(file);

    // Starts after make has run, so anything logged while preparing the file is not counted.
    ScopedCapture capture;
    {
        SqliteStore store(dir.path());
        EXPECT_TRUE(store.IsOpen());
        EXPECT_EQ(store.GetInt("diamond", 0), 0);
        EXPECT_EQ(store.GetInt("DamageLevel", 1), 1);
        EXPECT_TRUE(store.List().empty());
        store.SetInt("diamond", 5);
        EXPECT_TRUE(store.IsSaved());
    }
    ASSERT_EQ(capture.sink.lines.size(), 1u);
    EXPECT_NE(capture.sink.lines[0].find("[engine] warning: "), std::string::npos);
    EXPECT_NE(capture.sink.lines[0].find("store.db.corrupt-"), std::string::npos);

    std::vector<std::string> aside = AsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    // Only the length is compared because the time stamp differs from run to run: 17 characters of
    // prefix and 15 of stamp make 32.
    EXPECT_EQ(aside[0].size(), std::string("store.db.corrupt-YYYYMMDD-HHMMSS").size());
    EXPECT_EQ(fs::file_size(dir / aside[0]), size); // the old file is kept untouched

    // The capture is still active here, so this also shows that the fresh file opens without a
    // second warning.
    SqliteStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("diamond"), 5);
    EXPECT_EQ(capture.sink.lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteStoreCorrupt,
    ::testing::Values(CorruptCase{"Garbage",
                                  [](const std::string& file) {
                                      // The bytes start 11, 48, 85, which is not how a SQLite
                                      // header begins, so the file is no database from its first
                                      // byte.
                                      std::ofstream out(file, std::ios::binary);
                                      for (int i = 0; i < 3000; ++i)
                                          out << static_cast<char>((i * 37 + 11) % 251);
                                  }},
                      CorruptCase{"DamagedPages",
                                  [](const std::string& file) {
                                      {
                                          // The store takes a directory, hence the parent path.
                                          // 300 values of 200 characters make at least 60000
                                          // bytes, enough for many pages, and the block closes the
                                          // store before the file is altered.
                                          SqliteStore store(fs::path(file).parent_path().string());
                                          for (int i = 0; i < 300; ++i)
                                              store.SetString("key" + std::to_string(i),
                                                              std::string(200, 'v'));
                                      }
                                      // Keep the header, scribble over the pages behind it.
                                      std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
                                      // Overwrites offsets 4196 up to 24196, within the data
                                      // written above. Opening with both in and out keeps the
                                      // existing contents; out alone would truncate the file.
                                      io.seekp(4096 + 100);
                                      for (int i = 0; i < 20000; ++i)
                                          io.put(static_cast<char>(i * 13));
                                  }},
                      CorruptCase{"OtherSchema",
                                  [](const std::string& file) {
                                      WithRawDatabase(file, [](sqlite3* db) {
                                          // A sound database that lacks the store's own table must
                                          // be treated like a damaged one.
                                          Exec(db, "CREATE TABLE scores (name TEXT)");
                                      });
                                  }},
                      CorruptCase{"UnknownSchemaFormat",
                                  [](const std::string& file) {
                                      {
                                          SqliteStore store(fs::path(file).parent_path().string());
                                          store.SetInt("diamond", 3);
                                      }
                                      // SQLite reads no table of a file whose schema format it does
                                      // not know ("unsupported file format").
                                      std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
                                      // Offset 44 of the SQLite header holds the schema format as
                                      // a big-endian 32-bit number, so the bytes 0, 0, 0, 108 read
                                      // as 108, above the highest known format, 4.
                                      io.seekp(44);
                                      const char format[4] = {0, 0, 0, 108};
                                      io.write(format, sizeof format);
                                  }},
                      CorruptCase{"MalformedRow",
                                  [](const std::string& file) {
                                      {
                                          SqliteStore store(fs::path(file).parent_path().string());
                                          store.SetInt("diamond", 3);
                                      }
                                      // The only row gets a kind the store does not know. Once it
                                      // is dropped nothing is left, so the test's expectation of
                                      // an empty list holds here too.
                                      WithRawDatabase(
                                          file, [](sqlite3* db) { Exec(db, "UPDATE store SET kind = 9"); });
                                  }}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

// The data directory's path is taken by a file: nothing can be saved until the file is gone. This
// refuses root as well as any other user.
TEST(SqliteStoreUnwritable, KeepsValuesInMemoryWarnsOnceAndSavesAllLater) {
    testing::TempDirectory dir;
    const std::string data = dir / "data";
    // The temporary stream is closed at the end of this statement, leaving a plain file where the
    // store needs a directory.
    std::ofstream(data) << "in the way";

    ScopedCapture capture;
    SqliteStore store(data);
    EXPECT_FALSE(store.IsOpen());
    store.SetInt("diamond", 10);
    store.SetFloat("WinPosZ", 12.5f);
    store.SetString("PlayerName", "Ann");
    store.SetInt("gone", 1);
    // A key added and removed while nothing can be saved must not turn up in the file later.
    store.DeleteKey("gone");
    store.SetInt("diamond", 11);
    // Six refused changes, and the failed opening before them, share a single warning.
    EXPECT_EQ(capture.sink.lines.size(), 1u);
    EXPECT_FALSE(store.IsSaved());
    EXPECT_EQ(store.GetInt("diamond"), 11);
    EXPECT_EQ(store.GetFloat("WinPosZ"), 12.5f);
    EXPECT_EQ(store.GetString("PlayerName"), "Ann");

    fs::remove(data);
    // The next write tries the medium again by itself. It has to create the directory and save the
    // earlier values along with its own.
    store.SetInt("CoinsCount", 2);
    EXPECT_TRUE(store.IsSaved());
    EXPECT_EQ(capture.sink.lines.size(), 1u);

    SqliteStore reopened(data);
    EXPECT_EQ(reopened.GetInt("diamond"), 11);
    EXPECT_EQ(reopened.GetFloat("WinPosZ"), 12.5f);
    EXPECT_EQ(reopened.GetString("PlayerName"), "Ann");
    EXPECT_EQ(reopened.GetInt("CoinsCount"), 2);
    EXPECT_FALSE(reopened.HasKey("gone"));
}

// Another connection holds the write lock while the game writes: each write fails after the busy
// timeout, then the lock goes away and the next write saves everything, a clear included.
TEST(SqliteStoreUnwritable, RefusedWritesOnAnOpenFileAreSavedWithTheNextOne) {
    testing::TempDirectory dir;
    SqliteStore store(dir.path());
    store.SetInt("a", 1);
    store.SetInt("z", 9);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "store.db").c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would wait until its first write and
    // block nobody.
    Exec(other, "BEGIN IMMEDIATE");

    ScopedCapture capture;
    // The file still holds a=1 and z=9 after this refusal, so the store has to remember the clear
    // itself. Saving only the newer values later would bring z back.
    store.DeleteAll();
    store.SetInt("a", 2);
    store.SetString("b", "three");
    EXPECT_EQ(capture.sink.lines.size(), 1u);
    EXPECT_FALSE(store.IsSaved());
    EXPECT_EQ(store.GetInt("a"), 2);
    EXPECT_FALSE(store.HasKey("z"));

    Exec(other, "ROLLBACK");
    sqlite3_close(other);
    // This one write must carry the clear, then a=2 and b, and its own c.
    store.SetInt("c", 4);
    EXPECT_TRUE(store.IsSaved());
    EXPECT_EQ(capture.sink.lines.size(), 1u);

    SqliteStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("a"), 2);
    EXPECT_EQ(reopened.GetString("b"), "three");
    EXPECT_EQ(reopened.GetInt("c"), 4);
    EXPECT_FALSE(reopened.HasKey("z"));
}

// Rows this store could not have written go; every other key stays, and the file as it was is kept
// aside with all of its rows.
TEST(SqliteStore, MalformedRowsAreDroppedAndTheGoodKeysKept) {
    testing::TempDirectory dir;
    const std::string file = dir / "store.db";
    {
        SqliteStore store(dir.path());
        store.SetInt("diamond", 120);
        store.SetInt("DamageLevel", 4);
        store.SetFloat("WinPosZ", 2.5f);
        store.SetString("PlayerName", "Ann");
    }
    WithRawDatabase(file, [](sqlite3* db) {
        // Two different faults: an unknown kind, and text in the ivalue column of a float's row.
        Exec(db, "UPDATE store SET kind = 9 WHERE key = 'DamageLevel'");
        Exec(db, "UPDATE store SET ivalue = 'x' WHERE key = 'WinPosZ'");
    });

    ScopedCapture capture;
    {
        SqliteStore store(dir.path());
        EXPECT_TRUE(store.IsOpen());
        EXPECT_EQ(store.GetInt("diamond"), 120);
        EXPECT_EQ(store.GetString("PlayerName"), "Ann");
        EXPECT_FALSE(store.HasKey("DamageLevel"));
        EXPECT_FALSE(store.HasKey("WinPosZ"));
    }
    ASSERT_EQ(capture.sink.lines.size(), 1u);
    // The warning gives the number of dropped rows in one line instead of one line per row.
    EXPECT_NE(capture.sink.lines[0].find("2 malformed"), std::string::npos) << capture.sink.lines[0];
    std::vector<std::string> aside = AsideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    int rows = 0;
    WithRawDatabase(dir / aside[0], [&](sqlite3* db) {
        sqlite3_exec(
            db, "SELECT count(*) FROM store",
            [](void* out, int, char** values, char**) {
                *static_cast<int*>(out) = std::atoi(values[0]);
                // Any other result would make sqlite3_exec stop with SQLITE_ABORT.
                return 0;
            },
            &rows, nullptr);
    });
    // The copy set aside keeps the two good rows and the two malformed ones.
    EXPECT_EQ(rows, 4);

    SqliteStore reopened(dir.path()); // repaired: no second warning
    EXPECT_EQ(reopened.List().size(), 2u);
    EXPECT_EQ(capture.sink.lines.size(), 1u);
}

// The store is closed on return, so callers can change the medium or the permissions with no
// connection left open.
void FillStore(const std::string& dir) {
    SqliteStore store(dir);
    store.SetInt("Stats_MaxFinishedLevel", 7);
    store.SetString("PlayerName", "Ann");
}

// What a store that can be read but not written looks like: its values, one warning, new values in
// memory only, the file untouched.
void ExpectReadOnlyStore(const std::string& dir) {
    ScopedCapture capture;
    {
        SqliteStore store(dir);
        EXPECT_TRUE(store.IsOpen());
        EXPECT_TRUE(store.IsReadOnly());
        EXPECT_EQ(store.GetInt("Stats_MaxFinishedLevel"), 7);
        EXPECT_EQ(store.GetString("PlayerName"), "Ann");
        // Covers both paths: a single write over a stored key, and a new key inside a batch.
        // Neither may add a warning, and the new values must still be readable from this store.
        store.SetInt("Stats_MaxFinishedLevel", 8);
        store.BeginBatch();
        store.SetInt("diamond", 3);
        store.Commit();
        EXPECT_EQ(store.GetInt("Stats_MaxFinishedLevel"), 8);
        EXPECT_EQ(store.GetInt("diamond"), 3);
        // Commit ends the batch but cannot reach the file, so the changes still count as unsaved.
        EXPECT_FALSE(store.IsSaved());
    }
    ASSERT_EQ(capture.sink.lines.size(), 1u);
    EXPECT_NE(capture.sink.lines[0].find("can only be read"), std::string::npos) << capture.sink.lines[0];
}

TEST(SqliteStoreReadOnly, ReadOnlyMediumShowsTheValuesAndKeepsNewOnesInMemory) {
    testing::TempDirectory dir;
    FillStore(dir.path());
    {
        // The shim lives only for this block. The store opened after it must be writable again and
        // read 7, since the 8 was never saved.
        testing::SqliteVfsShim readOnly(testing::SqliteVfsShim::Medium::ReadOnly);
        ExpectReadOnlyStore(dir.path());
    }
    SqliteStore store(dir.path());
    EXPECT_FALSE(store.IsReadOnly());
    EXPECT_EQ(store.GetInt("Stats_MaxFinishedLevel"), 7);
    EXPECT_FALSE(store.HasKey("diamond"));
}

// The same through real permissions, which only bind a user other than root.
TEST(SqliteStoreReadOnly, ReadOnlyDirectoryOrFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores file permissions";
    for (const char* which : {"directory", "file"}) {
        SCOPED_TRACE(which);
        testing::TempDirectory dir;
        const std::string data = dir / "data";
        // The file has to be written before the permissions are taken away.
        FillStore(data);
        const std::string target = std::string(which) == "directory" ? data : data + "/store.db";
        // 0555 on the directory prevents creating files in it, while 0444 protects the database
        // file alone.
        ASSERT_EQ(chmod(target.c_str(), std::string(which) == "directory" ? 0555 : 0444), 0);
        ExpectReadOnlyStore(data);
        // Entries of a directory without write permission cannot be deleted, which would get in
        // the way of cleaning up. This line is reached even after a failed assertion in
        // ExpectReadOnlyStore, since that returns only from the helper.
        chmod(target.c_str(), 0755);
    }
}

// All writes of a batch are one transaction: as many syncs as a single write (SQLite's own and the
// store's log syncs), and nothing on disk before the commit.
TEST(SqliteStoreBatch, WritesOfABatchAreCommittedTogether) {
    testing::TempDirectory dir;
    // Declared before the store so that it is in place when the store opens its file and outlives
    // the store.
    testing::SqliteVfsShim counter;
    SqliteStore store(dir.path());
    // Waits for background work first, so that the sum has settled. Both counts are running
    // totals, which is why the checks below work with differences.
    const auto syncs = [&] {
        store.WaitUntilSynced();
        return counter.syncs() + store.backgroundSyncs();
    };
    // A first write keeps the syncs of opening and setting up the file out of the measured cost of
    // one write.
    store.SetInt("warm", 1);
    const int warm = syncs();
    store.SetInt("single", 1);
    const int syncsOfOneWrite = syncs() - warm;
    EXPECT_GT(syncsOfOneWrite, 0);

    store.BeginBatch();
    for (int i = 0; i < 20; ++i)
        store.SetInt(std::to_string(i), i);
    store.DeleteKey("single");
    EXPECT_FALSE(store.IsSaved());
    // The total has not moved since the single write, so the 21 changes of the open batch have
    // caused no sync.
    EXPECT_EQ(syncs(), warm + syncsOfOneWrite);
    {
        // A second connection sees only what has been committed, so key "0" must be absent here.
        SqliteStore other(dir.path());
        EXPECT_FALSE(other.HasKey("0"));
    }
    const int before = syncs();
    store.Commit();
    EXPECT_TRUE(store.IsSaved());
    // The 20 writes and the removal together cost what one write did: if that was 1 sync, the
    // batch takes 1 and not 21.
    EXPECT_EQ(syncs() - before, syncsOfOneWrite);

    // Reads the file afresh to show that the batch's last write and its removal both arrived.
    SqliteStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("19"), 19);
    EXPECT_FALSE(reopened.HasKey("single"));
}

} // namespace
} // namespace engine
