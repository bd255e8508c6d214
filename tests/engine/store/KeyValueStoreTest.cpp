// Behaviour every store shares (memory and SQLite): round trips, defaults, removal, listing.
#include "engine/EngineScope.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/sqlite/SqliteStore.h"
#include "tests/engine/store/TempDirectory.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace engine {
namespace {

// One store implementation to run the shared tests against. The name labels the test instance, and
// make receives a directory that a store without files may ignore.
struct StoreFactory {
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const std::string& dir)> make;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the parameter.
void PrintTo(const StoreFactory& f, std::ostream* os) {
    *os << f.name;
}

class KeyValueStoreTest : public ::testing::TestWithParam<StoreFactory> {
protected:
    // The directory belongs to the fixture, so it outlives the store, which each test holds in a
    // local variable.
    std::unique_ptr<KeyValueStore> Make() { return GetParam().make(dir.path()); }
    testing::TempDirectory dir;
};

const float kFloats[] = {0.1f,
                         -0.0f,
                         1.0f / 3.0f,
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::max(),
                         -std::numeric_limits<float>::infinity(),
                         std::bit_cast<float>(0x7fc01234u)};
const int32_t kInts[] = {0, -1, 7, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
// The explicit length 3 keeps the NUL inside "a\0b"; without it the string would end after "a".
// The last entry would break a statement built by pasting values into SQL text.
const std::string kStrings[] = {"", "Player", "h\xc3\xa9llo", std::string("a\0b", 3),
                                "'); DROP TABLE store; --"};

TEST_P(KeyValueStoreTest, EachKindRoundTripsExactly) {
    auto store = Make();
    for (int32_t value : kInts) {
        store->SetInt("int", value);
        // The default 99 is not among kInts, so a lost value cannot pass as a stored one. The
        // float and string loops choose their defaults the same way.
        EXPECT_EQ(store->GetInt("int", 99), value);
    }
    for (float value : kFloats) {
        store->SetFloat("float", value);
        // Comparing bits tells -0.0f from 0.0f and lets a NaN match itself.
        EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat("float", 9.0f)), std::bit_cast<uint32_t>(value));
    }
    for (const std::string& value : kStrings) {
        store->SetString("string", value);
        EXPECT_EQ(store->GetString("string", "default"), value);
    }
}

TEST_P(KeyValueStoreTest, AbsentKeysAndOtherKindsGiveTheDefault) {
    auto store = Make();
    EXPECT_FALSE(store->HasKey("DamageLevel"));
    EXPECT_EQ(store->GetInt("DamageLevel", 1), 1);
    EXPECT_EQ(store->GetFloat("FillAmount", 1.0f), 1.0f);
    EXPECT_EQ(store->GetString("PlayerName", "Player"), "Player");
    EXPECT_FALSE(store->HasKey("DamageLevel")); // a default is not stored by reading it

    store->SetInt("n", 5);
    // Kinds are not converted: the stored int 5 reads as the default 2.5f, not as 5.0f.
    EXPECT_EQ(store->GetFloat("n", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("n", "d"), "d");
    store->SetString("n", "five"); // a write replaces the kind as well
    EXPECT_EQ(store->GetInt("n", -3), -3);
    EXPECT_EQ(store->GetString("n"), "five");
    store->SetFloat("f", 0.5f);
    EXPECT_EQ(store->GetInt("f", 4), 4);
}

TEST_P(KeyValueStoreTest, ListIsSortedAndDeleteRemoves) {
    auto store = Make();
    // Written in the order b, a, c, so a listing in insertion order would fail.
    store->SetString("b", "x");
    store->SetFloat("a", 1.5f);
    store->SetInt("c", 3);
    std::vector<StoreEntry> list = store->List();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].key, "a");
    EXPECT_EQ(list[0].kind, StoreKind::Float);
    EXPECT_EQ(list[1].key, "b");
    EXPECT_EQ(list[1].kind, StoreKind::String);
    EXPECT_EQ(list[2].key, "c");
    EXPECT_EQ(list[2].kind, StoreKind::Int);

    store->DeleteKey("b");
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->List().size(), 2u);
    store->DeleteAll();
    EXPECT_TRUE(store->List().empty());
    EXPECT_EQ(store->GetInt("c", 11), 11);
    // Clearing must leave the store usable, so a key that was just removed can be written again.
    store->SetInt("c", 12);
    EXPECT_EQ(store->GetInt("c"), 12);
}

// Runs each parameterized test once per store; the last lambda makes the instance names end in
// Memory or Sqlite instead of an index.
INSTANTIATE_TEST_SUITE_P(
    Stores, KeyValueStoreTest,
    ::testing::Values(
        StoreFactory{"Memory", [](const std::string&) { return std::make_unique<MemoryStore>(); }},
        StoreFactory{"Sqlite", [](const std::string& dir) { return std::make_unique<SqliteStore>(dir); }}),
    [](const ::testing::TestParamInfo<StoreFactory>& info) { return std::string(info.param.name); });

TEST(KeyValueStoreGlobal, DefaultsToMemoryAndCanBeReplaced) {
    EXPECT_STREQ(StoreKindName(StoreKind::Int), "int");
    EXPECT_STREQ(StoreKindName(StoreKind::Float), "float");
    EXPECT_STREQ(StoreKindName(StoreKind::String), "string");

    // Declared outside the scope because SetStore gets a plain pointer to it: the store must still
    // exist when the scope ends.
    MemoryStore mine;
    {
        engine::EngineScope scope;
        SetStore(&mine);
        Store().SetInt("diamond", 40);
        EXPECT_EQ(mine.GetInt("diamond"), 40);
    }
    EXPECT_NE(&Store(), static_cast<KeyValueStore*>(&mine)) << "the scope's end puts the default back";
}

} // namespace
} // namespace engine
