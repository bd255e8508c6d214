// The game's progress through faults of the disk under a whole session, driven in-process so that
// the fault can start and end between two frames: a game played while the disk is full at the start
// and has room again later, a store that cannot be read until later in the session, and the store
// removed in the middle of the session. Whatever was stored before the fault is there afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/headless/HeadlessRunner.h"
#include "app/session/Session.h"
#include "engine/store/sqlite/SqliteStore.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/SqliteVfsShim.h"

namespace {

using Json = nlohmann::json;
using Medium = engine::testing::SqliteVfsShim::Medium;
namespace fs = std::filesystem;

struct FaultCase {
    const char* name;
    Medium atStart;                                 // the medium until frame kFaultEnds
    std::function<void(const std::string&)> midway; // done to the data directory at kFaultEnds
    std::string chapter;                            // the chapter the game shows
    int playedGames;                                // the count stored afterwards (40 before)
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kFaultEnds = 1000; // after the game's first run has ended

class StoreFaultsScenario : public ::testing::TestWithParam<FaultCase> {};

TEST_P(StoreFaultsScenario, NothingStoredBeforeTheFaultIsLost) {
    const FaultCase& c = GetParam();
    engine::testing::TempDirectory dir;
    const std::string data = dir / "data";
    {
        engine::SqliteStore store(data);
        store.SetInt("Stats_MaxFinishedLevel", 11);
        store.SetInt("diamond", 5000);
        store.SetInt("Stats_PlayedGamesCount", 40);
        store.SetString("PlayerName", "Ann");
    }
    SessionOptions options;
    options.scene = "game";
    options.seed = 7;
    options.dataDir = data;
    options.logPath = dir / "run.log";
    options.tracePath = dir / "run.trace";
    options.developerMode = true;
    options.scriptPath = std::string(TB_SOURCE_DIR) + "/tests/scenarios/storage/hostile_win.script";
    {
        engine::testing::SqliteVfsShim shim(c.atStart);
        Session session(options, HeadlessPlatform());
        ASSERT_TRUE(session.Start()) << session.message();
        while (session.running()) {
            if (session.frame() + 1 == kFaultEnds) {
                shim.SetMedium(Medium::Writable);
                if (c.midway) c.midway(data);
            }
            session.Step(1.0 / 60.0);
        }
        ASSERT_EQ(session.exitCode(), 0) << session.message();
    }
    std::ifstream traceFile(dir / "run.trace");
    Json label;
    for (std::string line; std::getline(traceFile, line);) {
        const Json j = Json::parse(line);
        if (j["kind"] == "dump" && j.value("object", "") == "/UI/Play/TopBar/LevelFrom") label = j;
    }
    EXPECT_EQ(label["components"]["Text"]["text"], c.chapter);

    engine::SqliteStore after(data);
    EXPECT_EQ(after.GetInt("Stats_PlayedGamesCount"), c.playedGames);
    EXPECT_EQ(after.GetInt("Stats_MaxFinishedLevel"), 11);
    EXPECT_EQ(after.GetInt("diamond"), 5000);
    EXPECT_EQ(after.GetString("PlayerName"), "Ann");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StoreFaultsScenario,
    ::testing::Values(FaultCase{"FullDiskThenRoom", Medium::Full, nullptr, "CHAPTER 12", 41},
                      FaultCase{"UnreadableThenReadable", Medium::Unreadable, nullptr, "CHAPTER 1", 40},
                      FaultCase{"StoreRemovedMidway", Medium::Writable,
                                [](const std::string& data) { fs::remove_all(data); }, "CHAPTER 12", 41}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

} // namespace
