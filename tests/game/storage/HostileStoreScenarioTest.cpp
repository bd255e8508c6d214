// The game on a store holding values it could not have written, through the headless runner: it
// reads them as their defaults (one warning a key) or carries on at the end of the integer range,
// the run can still be won, and what it stores is sound again. Under the sanitizer build any
// overflow stops the run.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/store/sqlite/SqliteStore.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/HeadlessRun.h"

namespace {

using Json = nlohmann::json;
// Top of the signed 32-bit range, 2147483647. One more would be signed overflow, which is
// undefined behaviour in C++, so both cases use it to exercise counters that must stop there.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// One starting store and what a won run must make of it. The test body is shared, so a new case
// needs only a new entry in the list at the end.
struct HostileCase {
    const char* name;
    const char* script;
    // Writes through the engine's own store class, so a key can receive a value out of range or of
    // another type than the game expects.
    std::function<void(engine::SqliteStore&)> fill;
    std::string chapter;
    std::vector<std::string> warnedKeys;
    std::vector<std::string> logged;
    // Compared key by key, so entries the case doesn't list are left unchecked.
    Json stored; // expected entries of the store after the win
};

// GoogleTest finds this overload by argument-dependent lookup, so a failure shows the case name
// instead of the raw bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class HostileStoreScenario : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileStoreScenario, TheGameReadsDefaultsOrSaturatesAndCanBeWon) {
    const HostileCase& c = GetParam();
    engine::testing::TempDirectory dir;
    const std::string data = dir / "data";
    {
        // The inner block destroys this store before the run starts, so the game opens the same
        // directory with no second connection held here.
        engine::SqliteStore store(data);
        c.fill(store);
    }
    const std::string log = dir / "run.log";
    const std::string trace = dir / "run.trace";
    const tests::HeadlessRun run =
        tests::RunAndRead({"--headless", "--scene", "game", "--seed", "7", "--dt", "0.016666666666666666",
                           "--dev", "--data-dir", data, "--log", log, "--trace", trace, "--script",
                           std::string(TB_SOURCE_DIR) + "/tests/scenarios/storage/" + c.script},
                          log, trace);
    ASSERT_EQ(run.code, 0) << run.err;

    const Json label = run.Nth("dump", 0, "/UI/Play/TopBar/LevelFrom");
    EXPECT_EQ(label["components"]["Text"]["text"], c.chapter);
    EXPECT_TRUE(run.Logged("<color='purple'>LevelEventsManager OnLevelCompleted</color>"));
    EXPECT_FALSE(run.Logged("<color='purple'>LevelEventsManager OnLevelFailed</color>"));
    for (const std::string& key : c.warnedKeys) {
        int warnings = 0;
        // The bool adds 0 or 1. The closing quote in the prefix keeps a key from also matching a
        // longer key that begins with it.
        for (const std::string& line : run.log)
            warnings += line.starts_with("[engine] warning: store: \"" + key + "\"");
        // Zero would mean the bad value was taken silently, two that it was reported again on a
        // later read.
        EXPECT_EQ(warnings, 1) << key;
    }
    for (const std::string& line : c.logged)
        EXPECT_TRUE(run.Logged(line)) << line;
    const Json entries = run.Nth("store", 0)["entries"];
    for (const auto& [key, value] : c.stored.items())
        EXPECT_EQ(entries[key]["value"], value) << key;
    // JSON has no number for NaN or infinity, so an entry that reads back as a number is finite. A
    // key that was not stored passes too.
    for (const char* key : {"FillAmount", "WinPosZ", "Stats_TotalPlayDuration"})
        EXPECT_TRUE(!entries.contains(key) || entries[key]["value"].is_number()) << key; // finite again
}

INSTANTIATE_TEST_SUITE_P(
    Stores, HostileStoreScenario,
    ::testing::Values(HostileCase{"OutOfRangeAndNotFinite",
                                  "hostile_win.script",
                                  [](engine::SqliteStore& s) {
                                      s.SetInt("Stats_MaxFinishedLevel", -4);
                                      // NaN makes every ordered comparison false, so a plain
                                      // below-minimum or above-maximum check would let it through.
                                      s.SetFloat("FillAmount", std::numeric_limits<float>::quiet_NaN());
                                      s.SetFloat("WinPosZ", std::numeric_limits<float>::quiet_NaN());
                                      s.SetInt("MaxThrowLevel", 99);
                                      s.SetInt("UnlockPercent", 5000);
                                      s.SetString("IncomeLevel", "three");
                                      // In range, so it is not among the warned keys. The win
                                      // counts one more game, yet the expected entry is still
                                      // 2147483647.
                                      s.SetInt("Stats_PlayedGamesCount", kMax);
                                  },
                                  "CHAPTER 1",
                                  {"Stats_MaxFinishedLevel", "FillAmount", "WinPosZ", "MaxThrowLevel",
                                   "UnlockPercent", "IncomeLevel"},
                                  {},
                                  Json{{"Stats_MaxFinishedLevel", 1}, {"Stats_PlayedGamesCount", kMax}}},
                      HostileCase{
                          "TopOfTheRange",
                          "hostile_upgrade.script",
                          [](engine::SqliteStore& s) {
                              // The chapter label normally runs one past the highest finished
                              // level, but here it must show 2147483647 itself.
                              s.SetInt("Stats_MaxFinishedLevel", kMax);
                              s.SetInt("DamageLevel", kMax);
                              s.SetInt("IncomeLevel", kMax);
                              // Equal to the logged damage cost, so the purchase leaves 2147483647
                              // - 2147483647 = 0.
                              s.SetInt("diamond", kMax);
                              s.SetInt("Stats_Highscore", kMax);
                          },
                          "CHAPTER 2147483647",
                          {},
                          {"Damage cost: 2147483647"},
                          // The purchase at the price of every diamond; the level stays at the top.
                          Json{{"Stats_MaxFinishedLevel", kMax}, {"DamageLevel", kMax}, {"diamond", 0}}}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

} // namespace
