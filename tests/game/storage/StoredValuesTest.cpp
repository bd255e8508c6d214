// Stored values read through the game's one reader: a value the game could not have written (out of
// range, not finite, another kind) reads as the key's default with one warning per key; the counts
// and prices computed from them stop at the ends of the integer range.
#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <string>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/storage/StoredValues.h"
#include "game/upgrades/UpgradeFormulas.h"

namespace Korvel {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

struct ReadCase {
    const char* key;
    engine::StoreKind kind; // read as
    void (*put)(engine::MemoryStore&, const char*);
    std::string expected; // the value read, as text
    bool warns;
};

template <int32_t V> void PutInt(engine::MemoryStore& s, const char* k) {
    s.SetInt(k, V);
}
template <uint32_t Bits> void PutFloat(engine::MemoryStore& s, const char* k) {
    s.SetFloat(k, std::bit_cast<float>(Bits));
}
void PutText(engine::MemoryStore& s, const char* k) {
    s.SetString(k, "12");
}

std::string Read(const char* key, engine::StoreKind kind) {
    switch (kind) {
    case engine::StoreKind::Int:
        return std::to_string(StoredValues::GetInt(key));
    case engine::StoreKind::Float:
        return std::to_string(StoredValues::GetFloat(key));
    case engine::StoreKind::String:
        return StoredValues::GetString(key);
    }
    return "";
}

TEST(StoredValues, ValuesTheGameCouldNotHaveWrittenReadAsTheDefault) {
    using engine::StoreKind;
    const std::vector<ReadCase> cases = {
        {"Stats_MaxFinishedLevel", StoreKind::Int, &PutInt<-4>, "0", true},
        {"Stats_MaxFinishedLevel", StoreKind::Int, &PutInt<kMax>, std::to_string(kMax), false},
        {"diamond", StoreKind::Int, &PutInt<-1>, "0", true},
        {"DamageLevel", StoreKind::Int, &PutInt<0>, "1", true},
        {"DamageLevel", StoreKind::Int, &PutInt<kMax>, std::to_string(kMax), false},
        {"MaxThrowLevel", StoreKind::Int, &PutInt<41>, "1", true},
        {"MaxThrowLevel", StoreKind::Int, &PutInt<40>, "40", false},
        {"UnlockPercent", StoreKind::Int, &PutInt<101>, "0", true},
        {"GemsCount", StoreKind::Int, &PutInt<kMin>, std::to_string(kMin), false}, // may go below 0
        {"MusicEnabled", StoreKind::Int, &PutInt<-7>, "-7", false},                // any integer
        {"IncomeLevel", StoreKind::Int, &PutText, "1", true},
        {"FillAmount", StoreKind::Float, &PutFloat<0x7fc00000u>, std::to_string(1.0f), true}, // NaN
        {"FillAmount", StoreKind::Float, &PutFloat<0x3f000000u>, std::to_string(0.5f), false},
        {"FillAmount", StoreKind::Float, &PutFloat<0x3fc00000u>, std::to_string(1.0f), true}, // 1.5
        {"WinPosZ", StoreKind::Float, &PutFloat<0x7f800000u>, std::to_string(0.0f), true},    // +inf
        {"WinPosZ", StoreKind::Float, &PutFloat<0xc0200000u>, std::to_string(-2.5f), false},
        {"Stats_TotalPlayDuration", StoreKind::Float, &PutFloat<0xbf800000u>, std::to_string(0.0f), true},
        {"PlayerName", StoreKind::String, &PutInt<3>, "Player", true},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " read as " + c.expected);
        engine::MemoryStore store;
        engine::CaptureSink capture;
        {
            engine::EngineScope scope;
            engine::SetStore(&store);
            engine::Log::AddSink(&capture);
            StoredValues::ResetWarnings();
            c.put(store, c.key);
            EXPECT_EQ(Read(c.key, c.kind), c.expected);
            EXPECT_EQ(Read(c.key, c.kind), c.expected);
        }
        ASSERT_EQ(capture.lines.size(), c.warns ? 1u : 0u); // once, however often it is read
        if (c.warns) {
            EXPECT_TRUE(
                capture.lines[0].starts_with("[engine] warning: store: \"" + std::string(c.key) + "\""))
                << capture.lines[0];
        }
        EXPECT_EQ(store.List().size(), 1u); // the stored value is left as it is
    }
    StoredValues::ResetWarnings();
}

TEST(StoredValues, PricesAndStatsStopAtTheEndOfTheRange) {
    EXPECT_EQ(UpgradeFormulas::PowerPrice(kMax), kMax);
    EXPECT_EQ(UpgradeFormulas::IncomePrice(kMax), kMax);
    EXPECT_EQ(UpgradeFormulas::Damage(kMax), kMax);
    EXPECT_EQ(UpgradeFormulas::PowerPrice(1), 10); // unchanged where nothing overflows
    EXPECT_EQ(UpgradeFormulas::IncomePrice(2), 25);
    EXPECT_EQ(UpgradeFormulas::Damage(2), 3);
}

} // namespace
} // namespace Korvel
