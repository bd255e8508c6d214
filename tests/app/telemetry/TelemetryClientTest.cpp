// The telemetry client against a stand-in collector on loopback, on fed time (the frames' clock;
// the worker is waited for, never timed): a collector that is down and then up gets every event
// once and in order, also across a restart of the game; a full queue drops the oldest with the
// count; 429 and 5xx keep the batch for a retry, 4xx drops it; a crash recording goes up once.
// Then whole headless runs: --telemetry sends what the analytics log holds, and the funnel steps
// the trace shows, and leaves the log and the trace as a run without it writes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/balance/FunnelSteps.h"
#include "app/headless/HeadlessRunner.h"
#include "app/telemetry/TelemetryClient.h"
#include "app/telemetry/funnel/PlayFunnel.h"
#include "app/telemetry/http/HttpTransport.h"
#include "engine/EngineScope.h"
#include "engine/analytics/Analytics.h"
#include "engine/core/Time.h"
#include "engine/store/MemoryStore.h"
#include "tests/app/telemetry/FakeCollector.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/HeadlessRun.h"

namespace {

using tests::ReadAll;

using Json = nlohmann::json;

class TelemetryClientTest : public ::testing::Test {
protected:
    TelemetryClientTest() { engine::SetStore(&store_); }

    std::unique_ptr<TelemetryClient> Client(size_t capacity = TelemetryQueue::kDefaultCapacity) {
        TelemetrySetup setup;
        setup.url = collector_.url();
        setup.operatorConsent = true;
        setup.dataDir = dir_.path();
        setup.crashDir = dir_.path();
        setup.platform = "headless";
        setup.build = "test-build";
        setup.err = &notes_;
        setup.entropy = 42;
        return std::make_unique<TelemetryClient>(setup, MakeHttpTransport(setup.url), capacity);
    }
    // Events e1..en through the analytics facade, as the game sends them.
    void SendEvents(int from, int to) {
        for (int i = from; i <= to; ++i)
            engine::Analytics::Send("standard", "e" + std::to_string(i), Json::array({i}));
    }
    // Frames of dt seconds until `seconds` have passed, the worker caught up after each one.
    void Run(TelemetryClient& client, double seconds, double dt = 0.5) {
        for (double t = 0.0; t < seconds; t += dt) {
            engine::Time::BeginFrame(dt);
            client.Frame(engine::Time::realtimeSinceStartup());
            client.WaitIdle();
        }
    }
    static std::vector<std::string> Names(int from, int to) {
        std::vector<std::string> names;
        for (int i = from; i <= to; ++i)
            names.push_back("e" + std::to_string(i));
        return names;
    }

    engine::EngineScope scope_;
    engine::MemoryStore store_;
    engine::testing::TempDirectory dir_;
    tests::FakeCollector collector_;
    std::ostringstream notes_;
};

TEST_F(TelemetryClientTest, ACollectorThatIsDownThenUpGetsEveryEventOnceInOrder) {
    auto client = Client();
    SendEvents(1, 5);
    Run(*client, 31.0); // the first send, at 30 s, finds nobody
    EXPECT_TRUE(collector_.batches().empty());
    SendEvents(6, 8);
    collector_.Up();
    Run(*client, 10.0); // the backoff (1 s, then 2 s ...) runs out well within this
    EXPECT_EQ(collector_.events(), Names(1, 8));
    const std::vector<tests::FakeCollector::Batch> batches = collector_.batches();
    EXPECT_EQ(batches[0].envelope["install"], client->installId());
    EXPECT_EQ(batches[0].envelope["session"], client->sessionId());
    EXPECT_EQ(batches[0].envelope["build"], "test-build");
    EXPECT_EQ(batches[0].envelope["platform"], "headless");
    EXPECT_EQ(batches[0].envelope["locale"], "en"); // no language chosen yet: the fallback
    EXPECT_EQ(batches[0].events[0]["service"], "standard");
    EXPECT_EQ(batches[0].events[0]["args"], Json::array({1}));
    EXPECT_TRUE(batches[0].events[0]["t"].is_number());
    EXPECT_EQ(batches[0].encoding, "gzip");
    // Nothing more goes up later: every batch was answered for.
    Run(*client, 40.0);
    EXPECT_EQ(collector_.events(), Names(1, 8));
}

TEST_F(TelemetryClientTest, EventsQueuedWhileDownSurviveARestartOfTheGame) {
    std::string install;
    {
        auto client = Client();
        install = client->installId();
        SendEvents(1, 4);
        Run(*client, 2.0);
        client->Finish(engine::Time::realtimeSinceStartup()); // the exit's send finds nobody
    }
    EXPECT_TRUE(collector_.batches().empty());
    collector_.Up();
    auto client = Client();
    EXPECT_EQ(client->installId(), install); // kept in the store
    SendEvents(5, 6);
    Run(*client, 31.0);
    EXPECT_EQ(collector_.events(), Names(1, 6));
    const auto batches = collector_.batches();
    EXPECT_NE(batches.front().envelope["session"], batches.back().envelope["session"]);
}

TEST_F(TelemetryClientTest, AFullQueueDropsTheOldestAndSaysHowMany) {
    auto client = Client(3);
    SendEvents(1, 5);
    Run(*client, 31.0);
    collector_.Up();
    Run(*client, 5.0);
    EXPECT_EQ(collector_.events(), Names(3, 5));
    EXPECT_EQ(collector_.batches()[0].envelope["dropped"], 2);
}

TEST_F(TelemetryClientTest, BusyAndFailingCollectorsKeepTheBatchARefusingOneDropsIt) {
    struct Case {
        int status;
        bool kept;
    };
    for (const Case& c : {Case{429, true}, Case{503, true}, Case{400, false}, Case{422, false}}) {
        SCOPED_TRACE(c.status);
        tests::FakeCollector collector;
        collector.Up();
        collector.AnswerWith(c.status);
        engine::Time::Reset();
        TelemetrySetup setup;
        setup.url = collector.url();
        setup.operatorConsent = true;
        setup.err = &notes_;
        setup.entropy = 1;
        TelemetryClient client(setup, MakeHttpTransport(setup.url));
        SendEvents(1, 2);
        Run(client, 30.5);
        EXPECT_EQ(collector.posts(), 1);
        collector.AnswerWith(200);
        Run(client, 10.0);
        EXPECT_EQ(collector.events(), c.kept ? Names(1, 2) : std::vector<std::string>{});
        if (c.status == 429) {
            EXPECT_GE(client.schedule().due(), 37.0); // waited out Retry-After: 7
        }
        client.Finish(engine::Time::realtimeSinceStartup());
    }
    EXPECT_NE(notes_.str().find("telemetry: the collector refused a batch"), std::string::npos);
}

TEST_F(TelemetryClientTest, ACrashRecordingGoesUpOnceWithItsLogTail) {
    { std::ofstream(dir_ / "crash-20270101-120000.replay") << "tetherblade-recording 1\n1 dt 0.016\n"; }
    collector_.Up();
    TelemetrySetup setup;
    setup.url = collector_.url();
    setup.operatorConsent = true;
    setup.dataDir = dir_.path();
    setup.crashDir = dir_.path();
    setup.crashLogTail = "last line\n";
    setup.platform = "desktop";
    setup.build = "b1";
    setup.entropy = 3;
    {
        TelemetryClient client(setup, MakeHttpTransport(setup.url));
        client.WaitIdle();
        client.Finish(0.0);
        const auto crashes = collector_.crashes();
        ASSERT_EQ(crashes.size(), 1u);
        EXPECT_EQ(crashes[0].body, "tetherblade-recording 1\n1 dt 0.016\n--- log tail\nlast line\n");
        EXPECT_EQ(crashes[0].headers.at("X-Install"), client.installId());
        EXPECT_EQ(crashes[0].headers.at("X-Crash-Id"), client.installId() + "-20270101-120000");
        EXPECT_EQ(crashes[0].headers.at("X-Build"), "b1");
        EXPECT_EQ(crashes[0].headers.at("X-Platform"), "desktop");
        EXPECT_EQ(crashes[0].headers.at("Content-Type"), "application/x-tetherblade-crash");
        EXPECT_EQ(crashes[0].headers.at("Content-Encoding"), "gzip");
    }
    TelemetryClient again(setup, MakeHttpTransport(setup.url));
    again.WaitIdle();
    again.Finish(0.0);
    EXPECT_EQ(collector_.crashes().size(), 1u);
}

// Whole headless runs of a won level with and without --telemetry.
TEST(TelemetryHeadless, ARunSendsWhatItsAnalyticsLogHoldsAndTracesAsWithout) {
    const std::string source = TB_SOURCE_DIR;
    tests::FakeCollector collector;
    collector.Up();
    engine::testing::TempDirectory with, without;
    auto run = [&](const engine::testing::TempDirectory& dir, bool telemetry) {
        std::vector<std::string> args = {"--headless",
                                         "--scene",
                                         "game",
                                         "--frames",
                                         "2400",
                                         "--seed",
                                         "7",
                                         "--script",
                                         source + "/tests/scenarios/game/win.script",
                                         "--data-dir",
                                         dir.path(),
                                         "--log",
                                         dir / "log.txt",
                                         "--trace",
                                         dir / "trace.jsonl"};
        if (telemetry) args.insert(args.end(), {"--telemetry", collector.url()});
        std::ostringstream err;
        EXPECT_EQ(RunHeadless(args, err), 0) << err.str();
    };
    run(with, true);
    run(without, false);
    EXPECT_EQ(ReadAll(with / "trace.jsonl"), ReadAll(without / "trace.jsonl"));
    EXPECT_EQ(ReadAll(with / "log.txt"), ReadAll(without / "log.txt"));
    EXPECT_EQ(ReadAll(with / "analytics.log"), ReadAll(without / "analytics.log"));

    std::vector<Json> logged;
    std::istringstream in(ReadAll(with / "analytics.log"));
    for (std::string line; std::getline(in, line);)
        logged.push_back(Json::parse(line));
    // The analytics events as logged; beside them the funnel steps the client read off the run,
    // the same ones `balance funnel` reads off its trace, each once.
    std::vector<Json> sent;
    std::vector<std::string> steps;
    for (const auto& batch : collector.batches())
        for (Json e : batch.events) {
            e.erase("t");
            if (e["service"] == PlayFunnel::kService) {
                EXPECT_EQ(e["event"], PlayFunnel::kEvent);
                steps.push_back(e["args"][0].get<std::string>());
            } else {
                sent.push_back(e);
            }
        }
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(sent, logged);
    balance::FunnelSteps traced;
    std::istringstream trace(ReadAll(without / "trace.jsonl"));
    for (std::string line; std::getline(trace, line);)
        traced.See(line, 0.0);
    std::vector<std::string> expected;
    for (const balance::FunnelStep step : {balance::FunnelStep::RunStarted, balance::FunnelStep::FirstThrow,
                                           balance::FunnelStep::FirstHit, balance::FunnelStep::FirstKill})
        if (traced.At(step) >= 0.0) expected.push_back(std::string(balance::FunnelStepName(step)));
    EXPECT_GE(expected.size(), 3u) << "the scenario runs, throws and hits";
    EXPECT_EQ(steps, expected);
}

TEST(TelemetryHeadless, BadAddressesAreRefused) {
    for (const char* url : {"https://example.org", "ftp://x", "http://", "http://a b"}) {
        std::ostringstream err;
        EXPECT_EQ(RunHeadless({"--headless", "--frames", "1", "--telemetry", url}, err), 2) << url;
        EXPECT_NE(err.str().find("--telemetry takes"), std::string::npos) << err.str();
    }
    std::ostringstream err;
    EXPECT_EQ(RunHeadless({"--headless", "--frames", "1", "--telemetry", "http://127.0.0.1:1",
                           "--telemetry-ask", "http://127.0.0.1:1"},
                          err),
              2);
}

} // namespace
