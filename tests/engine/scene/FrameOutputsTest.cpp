// A frame's outputs: the store writes made during a frame are saved together when it ends (none
// before), and by then the debug log's and the analytics log's lines are in their files.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/EngineScope.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoading.h"
#include "engine/store/sqlite/SqliteStore.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/SqliteVfsShim.h"

namespace {

bool g_savedDuringFrame = true;

// Writes five keys, a log line and an analytics event every frame.
class FrameOutputsWriter : public engine::Component {
    TB_COMPONENT(FrameOutputsWriter)
public:
    static void DescribeFields(engine::Fields<FrameOutputsWriter>&) {}
    void OnFrame() override {
        ++frame;
        for (int i = 0; i < 5; ++i)
            engine::Store().SetInt(std::to_string(i), frame);
        g_savedDuringFrame = static_cast<engine::SqliteStore&>(engine::Store()).IsSaved();
        engine::Log::Write("frame " + std::to_string(frame));
        engine::Analytics::Send(engine::Analytics::kStandard, "frame");
    }
    int frame = 0;
};
TB_REGISTER_COMPONENT(FrameOutputsWriter, 0)

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FrameOutputs, AFrameSavesItsWritesOnceAndFlushesTheLogs) {
    engine::testing::TempDirectory dir;
    engine::testing::SqliteVfsShim counter;
    engine::SqliteStore store(dir.path());
    const auto syncs = [&] { // SQLite's own and the store's syncs of its log
        store.WaitUntilSynced();
        return counter.syncs() + store.backgroundSyncs();
    };
    store.SetInt("warm", 1);
    int before = syncs();
    store.SetInt("single", 1);
    const int syncsOfOneCommit = syncs() - before;

    engine::FileSink log(dir / "log.txt");
    engine::EngineScope scope; // after the store and the log: the scenes' teardown still writes to both
    engine::SetStore(&store);
    engine::Log::AddSink(&log);
    engine::Analytics::SetLogDirectory(dir.path());
    engine::Scene& scene = engine::SceneManager::Adopt(std::make_unique<engine::Scene>("frames"));
    scene.CreateObject("writer").AddComponent<FrameOutputsWriter>();

    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        before = syncs();
        engine::Time::BeginFrame(1.0 / 60.0);
        engine::SceneManager::Frame();
        EXPECT_FALSE(g_savedDuringFrame);
        EXPECT_TRUE(store.IsSaved());
        EXPECT_EQ(syncs() - before, syncsOfOneCommit);
        EXPECT_NE(ReadAll(dir / "log.txt").find("frame " + std::to_string(frame) + "\n"), std::string::npos);
        const std::string analytics = ReadAll(dir / "analytics.log");
        EXPECT_EQ(std::count(analytics.begin(), analytics.end(), '\n'), frame);
    }
    EXPECT_EQ(store.GetInt("4"), 3);
}

} // namespace
