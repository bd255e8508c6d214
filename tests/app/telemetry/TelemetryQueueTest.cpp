// The telemetry queue and the send schedule on their own: the bound and its drop count, a batch
// handed out keeping its id and events until answered for, one session a batch, the file round
// trip (and a damaged file), and the schedule's interval, backoff, Retry-After and pause on fed time.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "app/telemetry/SendSchedule.h"
#include "app/telemetry/TelemetryQueue.h"
#include "tests/engine/store/TempDirectory.h"

namespace {

using Json = nlohmann::json;

const TelemetryOrigin kA{"sessionA", "build1", "headless", "en"};
const TelemetryOrigin kB{"sessionB", "build1", "headless", "de"};

std::string Event(int n) {
    return Json{
        {"service", "standard"}, {"event", "e" + std::to_string(n)}, {"args", Json::array()}, {"t", n}}
        .dump();
}

struct Parsed {
    Json envelope;
    std::vector<std::string> events;
};

Parsed Parse(const TelemetryBatch& batch) {
    Parsed p;
    std::istringstream in(batch.body);
    std::string line;
    std::getline(in, line);
    p.envelope = Json::parse(line);
    while (std::getline(in, line))
        p.events.push_back(Json::parse(line)["event"].get<std::string>());
    return p;
}

TEST(TelemetryQueue, FullQueueDropsTheOldestAndTheNextBatchCountsThem) {
    TelemetryQueue queue(3);
    for (int i = 1; i <= 5; ++i)
        queue.Push(kA, Event(i));
    const Parsed p = Parse(*queue.Next("install", 12.5));
    EXPECT_EQ(p.events, (std::vector<std::string>{"e3", "e4", "e5"}));
    EXPECT_EQ(p.envelope["dropped"], 2);
    EXPECT_EQ(p.envelope["sent"], 12.5);
    EXPECT_EQ(p.envelope["schema"], 1);
    EXPECT_EQ(p.envelope["install"], "install");
    EXPECT_EQ(p.envelope["session"], "sessionA");
    EXPECT_EQ(p.envelope["locale"], "en");
    EXPECT_EQ(queue.dropped(), 0u);
}

TEST(TelemetryQueue, AnUnansweredBatchIsResentAlikeUntilRemoved) {
    TelemetryQueue queue;
    queue.Push(kA, Event(1));
    queue.Push(kA, Event(2));
    const TelemetryBatch first = *queue.Next("install", 1.0);
    queue.Push(kA, Event(3));
    const TelemetryBatch again = *queue.Next("install", 2.0);
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(Parse(again).events, (std::vector<std::string>{"e1", "e2"}));
    queue.Remove(first.id);
    const TelemetryBatch next = *queue.Next("install", 3.0);
    EXPECT_NE(next.id, first.id);
    EXPECT_EQ(Parse(next).events, (std::vector<std::string>{"e3"}));
    queue.Remove(next.id);
    EXPECT_FALSE(queue.Next("install", 4.0));
}

TEST(TelemetryQueue, ABatchHoldsOneSessionsEventsAndAtMostItsSize) {
    TelemetryQueue queue;
    queue.Push(kA, Event(1));
    queue.Push(kA, Event(2));
    queue.Push(kA, Event(3));
    queue.Push(kB, Event(4));
    const TelemetryBatch a = *queue.Next("install", 0.0, 2);
    EXPECT_EQ(Parse(a).events, (std::vector<std::string>{"e1", "e2"}));
    queue.Remove(a.id);
    const TelemetryBatch a2 = *queue.Next("install", 0.0, 2);
    EXPECT_EQ(Parse(a2).events, (std::vector<std::string>{"e3"}));
    queue.Remove(a2.id);
    const Parsed b = Parse(*queue.Next("install", 0.0, 2));
    EXPECT_EQ(b.events, (std::vector<std::string>{"e4"}));
    EXPECT_EQ(b.envelope["session"], "sessionB");
    EXPECT_EQ(b.envelope["locale"], "de");
}

TEST(TelemetryQueue, TheFileKeepsOrderBatchIdsAndCountsAndSkipsDamagedLines) {
    engine::testing::TempDirectory dir;
    const std::string path = dir / "telemetry-queue.jsonl";
    TelemetryQueue queue(3);
    for (int i = 1; i <= 4; ++i)
        queue.Push(kA, Event(i));
    const TelemetryBatch handed = *queue.Next("install", 1.0, 2);
    queue.Push(kA, Event(5)); // drops e2 of the handed-out batch
    ASSERT_TRUE(queue.Save(path));
    {
        std::ofstream out(path, std::ios::app);
        out << "not json\n{\"seq\":\"x\"}\n";
    }
    TelemetryQueue loaded(3);
    ASSERT_TRUE(loaded.Load(path));
    const TelemetryBatch again = *loaded.Next("install", 2.0);
    EXPECT_EQ(again.id, handed.id);
    EXPECT_EQ(Parse(again).events, (std::vector<std::string>{"e3"}));
    EXPECT_EQ(Parse(again).envelope["dropped"], 1); // e1, counted when the batch was first handed out
    loaded.Remove(again.id);
    const Parsed rest = Parse(*loaded.Next("install", 3.0));
    EXPECT_EQ(rest.events, (std::vector<std::string>{"e4", "e5"}));
    EXPECT_EQ(rest.envelope["dropped"], 3); // e2 by the bound and the two damaged lines
}

TEST(TelemetryQueue, AMissingFileIsAnEmptyQueue) {
    engine::testing::TempDirectory dir;
    TelemetryQueue queue;
    EXPECT_TRUE(queue.Load(dir / "none.jsonl"));
    EXPECT_TRUE(queue.empty());
}

// One step of the schedule: at time `at`, the outcome (or a pause), then the expected due time.
struct ScheduleStep {
    enum { Deliver, Fail, Pause } what;
    double at;
    double unit = 0.0;
    std::optional<double> retryAfter;
    double due;
};

TEST(SendSchedule, IntervalBackoffRetryAfterAndPauseOnFedTime) {
    const std::vector<ScheduleStep> steps = {
        {ScheduleStep::Fail, 30.0, 0.0, std::nullopt, 30.5},   // first backoff 1 s, drawn at its half
        {ScheduleStep::Fail, 30.5, 0.999, std::nullopt, 32.5}, // 2 s, nearly whole
        {ScheduleStep::Pause, 31.0, 0, std::nullopt, 32.5},    // a pause does not cut a backoff short
        {ScheduleStep::Fail, 32.5, 0.0, 7.0, 39.5},            // Retry-After 7 s beats 4 s * 0.5
        {ScheduleStep::Deliver, 39.5, 0, std::nullopt, 69.5},  // back to the interval
        {ScheduleStep::Pause, 50.0, 0, std::nullopt, 50.0},    // a pause sends at once
    };
    SendSchedule schedule(0.0);
    EXPECT_DOUBLE_EQ(schedule.due(), 30.0);
    EXPECT_FALSE(schedule.Due(29.9));
    EXPECT_TRUE(schedule.Due(30.0));
    for (const ScheduleStep& s : steps) {
        if (s.what == ScheduleStep::Deliver) schedule.Delivered(s.at);
        if (s.what == ScheduleStep::Fail) schedule.Failed(s.at, s.unit, s.retryAfter);
        if (s.what == ScheduleStep::Pause) schedule.Soon(s.at);
        EXPECT_NEAR(schedule.due(), s.due, 0.01) << "at " << s.at;
    }
}

TEST(SendSchedule, BackoffDoublesUpToFiveMinutes) {
    SendSchedule schedule(0.0);
    double now = 30.0;
    for (int i = 0; i < 20; ++i) {
        schedule.Failed(now, 0.999999);
        now = schedule.due();
    }
    EXPECT_DOUBLE_EQ(schedule.backoff(), SendSchedule::kLongestBackoff);
    const double before = now;
    schedule.Failed(now, 0.999999);
    EXPECT_NEAR(schedule.due() - before, 300.0, 0.01);
}

} // namespace
