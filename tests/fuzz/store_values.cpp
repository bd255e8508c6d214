// Fuzz target: the desktop store opening damaged or hostile files, and the game reading what it
// finds through its one reader of stored values. The first byte picks what the rest is:
//   0: patches (offset low, offset high, byte) applied to a real store file with a few keys;
//   1: rows (key, kind and typed values) put straight into a sound store file;
//   2: the whole file.
// The store must open without crashing, leaking or throwing; a repaired file opens again without a
// word; every value the game reads is in its range and finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/sqlite/SqliteStore.h"
#include "game/storage/StorageKeys.h"
#include "game/storage/StoredValues.h"

namespace {

namespace fs = std::filesystem;
namespace K = Korvel::StorageKeys;

// PutRows picks keys from this list and the float list below, so that generated rows land on
// values the game really reads, and the target reads every listed key back after opening. A key
// added to the game should join the list of its type, or it is neither aimed at nor read here.
const char* const kIntKeys[] = {
    K::kDiamond,          K::kDamageLevel,      K::kIncomeLevel,           K::kMaxThrowLevel,
    K::kIsMaxRange,       K::kUnlockPercent,    K::kMaxFinishedLevel,      K::kLastFinishedLevel,
    K::kHighscore,        K::kPlayedGamesCount, K::kTutorialPlayed,        K::kMaxUnlockedMilestone,
    K::kGemsCount,        K::kCoinsCount,       K::kMusicEnabled,          K::kSfxEnabled,
    K::kVibrationEnabled, K::kRemainderEnabled, K::kUsageAgreementAccepted};
const char* const kFloatKeys[] = {K::kWinPosZ, K::kFillAmount, K::kTotalPlayDuration};

// The directory is made once per process, in shared memory where that exists, because every input
// writes files. mkdtemp replaces the X's inside pattern itself, which is why pattern is returned.
// If it fails the result is empty, and the entry point returns before any path is built from it.
const std::string& Directory() {
    static const std::string dir = [] {
        std::string base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
        std::string pattern = base + "/tetherblade-fuzz-store-XXXXXX";
        return mkdtemp(pattern.data()) ? pattern : std::string();
    }();
    return dir;
}

std::string FilePath() {
    return Directory() + "/store.db";
}

// Takes out everything, not just store.db, so that nothing an earlier input left beside the store
// can change the result of the next one.
void Clear() {
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(Directory(), ec))
        fs::remove(item.path(), ec);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A store file as the game leaves it, with values of every kind.
const std::string& Template() {
    static const std::string bytes = [] {
        Clear();
        {
            // The inner block destroys the store before ReadFile runs, so whatever it writes while
            // closing is part of the copied bytes.
            engine::SqliteStore store(Directory());
            store.SetInt(K::kDiamond, 120);
            store.SetInt(K::kMaxFinishedLevel, 7);
            store.SetFloat(K::kFillAmount, 0.5f);
            store.SetFloat(K::kWinPosZ, 3.25f);
            store.SetString(K::kPlayerName, "Ann");
        }
        std::string file = ReadFile(FilePath());
        Clear();
        return file;
    }();
    return bytes;
}

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    // Past the end this gives 0 and does not advance, so a value cut short by the end of the input
    // is completed with zeros. Loops that consume input must test empty() themselves or they would
    // not end.
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    int64_t Int64() {
        uint64_t v = 0;
        // The first byte ends up highest: 01 02 with nothing after it gives 0x0102000000000000.
        for (int i = 0; i < 8; ++i)
            v = v << 8 | Byte();
        return static_cast<int64_t>(v);
    }
    std::string Text() {
        std::string text;
        // The length is 0 to 23, and less where the input ends first.
        for (size_t n = Byte() % 24; n > 0 && !empty(); --n)
            text += static_cast<char>(Byte());
        return text;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The column's declared meaning is ignored on purpose: one byte picks integer, double, text, blob
// or null. The double is made from raw bits, so infinities and extreme exponents occur as well as
// ordinary numbers.
void BindAny(sqlite3_stmt* stmt, int index, Reader& in) {
    switch (in.Byte() % 5) {
    case 0:
        sqlite3_bind_int64(stmt, index, in.Int64());
        break;
    case 1: {
        const int64_t bits = in.Int64();
        double d = 0;
        static_assert(sizeof d == sizeof bits);
        std::memcpy(&d, &bits, sizeof d);
        sqlite3_bind_double(stmt, index, d);
        break;
    }
    case 2: {
        const std::string text = in.Text();
        // SQLITE_TRANSIENT makes SQLite copy the bytes now; text is gone by the time the row is
        // stepped. The blob below needs the same.
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case 3: {
        const std::string blob = in.Text();
        sqlite3_bind_blob(stmt, index, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        sqlite3_bind_null(stmt, index);
    }
}

// Rows go in through plain SQLite rather than the store's setters, so kinds and values that
// disagree can reach the file.
void PutRows(Reader& in) {
    WriteFile(FilePath(), Template());
    sqlite3* db = nullptr;
    if (sqlite3_open(FilePath().c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT OR REPLACE INTO store (key, kind, ivalue, fvalue, svalue) VALUES (?1, ?2, ?3, ?4, ?5)",
        -1, &put, nullptr);
    // If the statement could not be prepared, put is null: the loop is skipped and finalizing null
    // does nothing. Sixteen rows bound the work for one input.
    for (int rows = 0; put && rows < 16 && !in.empty(); ++rows) {
        const uint8_t pick = in.Byte();
        // Below 128 the key is a known one: 5 is odd and 5 / 2 = 2 gives kIncomeLevel, 4 is even
        // and gives kTotalPlayDuration. From 128 up the key is a value of any type.
        if (pick < 128) {
            const std::string key = pick % 2 ? kIntKeys[pick / 2 % std::size(kIntKeys)]
                                             : kFloatKeys[pick / 2 % std::size(kFloatKeys)];
            sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        } else {
            BindAny(put, 1, in);
        }
        // Half of the byte values give a small kind, 0 to 3, and the others a value of any type.
        if (in.Byte() % 2)
            sqlite3_bind_int64(put, 2, in.Byte() % 4);
        else
            BindAny(put, 2, in);
        for (int column = 3; column <= 5; ++column)
            BindAny(put, column, in);
        // The result is ignored: a row the table refuses is dropped and the next one still goes
        // in. The reset must come before new values are bound.
        sqlite3_step(put);
        sqlite3_reset(put);
        sqlite3_clear_bindings(put);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || Directory().empty()) return 0;
    // Template must be built before this input's file is written, since its first call uses and
    // empties the same directory.
    const std::string& original = Template();
    Clear();
    Reader in(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        std::string file = original;
        while (!in.empty()) {
            // The modulo keeps the offset inside the file, so patches change bytes but never its
            // length.
            const size_t offset = (in.Byte() | size_t{in.Byte()} << 8) % file.size();
            file[offset] = static_cast<char>(in.Byte());
        }
        WriteFile(FilePath(), file);
        break;
    }
    case 1:
        PutRows(in);
        break;
    default:
        WriteFile(FilePath(), std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    }

    {
        engine::SqliteStore store(Directory());
        engine::SetStore(&store);
        Korvel::StoredValues::ResetWarnings();
        for (const char* key : kIntKeys)
            Korvel::StoredValues::GetInt(key);
        for (const char* key : kFloatKeys)
            if (!std::isfinite(Korvel::StoredValues::GetFloat(key))) __builtin_trap();
        Korvel::StoredValues::GetString(K::kPlayerName);
        // This write gives the second opening a known value to look for, whatever the input held.
        store.BeginBatch();
        store.SetInt(K::kDiamond, 1);
        store.Commit();
        // The global pointer is cleared while the store is still alive, so it never points at a
        // destroyed one.
        engine::SetStore(nullptr);
        if (store.IsOpen() && !store.IsReadOnly() && !store.IsSaved()) __builtin_trap();
    }
    // Whatever was found has been moved aside or repaired: the file opens again without a word.
    engine::CaptureSink capture;
    // The sink is added only after the first store has closed, so messages about the damage itself
    // are not counted.
    engine::Log::AddSink(&capture);
    {
        engine::SqliteStore again(Directory());
        // The fallback 0 differs from the written 1, so a lost value fails too.
        if (again.IsOpen() && again.GetInt(K::kDiamond, 0) != 1) __builtin_trap();
    }
    engine::Log::RemoveSink(&capture);
    if (!capture.lines.empty()) __builtin_trap();
    return 0;
}
