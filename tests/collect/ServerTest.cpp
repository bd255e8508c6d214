// The collector over HTTP on each database: batches stored once and whole, every bad request
// turned away with nothing stored, the per-install rate, the dashboard's token, crash recordings
// uploaded and downloaded byte for byte.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/collect/Batch.h"
#include "tests/collect/CollectFixture.h"

namespace {

using namespace collect_tests;
using Json = nlohmann::json;

// The tests below expect 415 for a body sent to an endpoint under another media type, so each post
// names one of these two.
const char* const kNdjson = "application/x-ndjson";
const char* const kCrashType = "application/x-tetherblade-crash";

// A type of its own gives these tests their own suite name, which the instantiation at the end of
// the file uses to run each of them once per database.
class CollectServer : public OnEachDatabase {};

TEST_P(CollectServer, BatchesAreStoredOnceAndWhole) {
    // The store is declared before the server built on it, so it is destroyed after the server.
    // The test reads the same store directly to see what the requests left behind.
    auto store = Open();
    LocalServer server(*store);
    EXPECT_EQ(Get(server.port(), "/health").body, R"({"ok":true,"schema":1})");

    const Reply first = Post(server.port(), "/v1/events", BatchBody("batch-1", 30), kNdjson);
    EXPECT_EQ(first.status, 200);
    // Answers are compared as parsed JSON, so key order and spacing do not matter here; the health
    // answer above is compared as exact text.
    EXPECT_EQ(Json::parse(first.body), Json({{"stored", 30}}));
    // The same batch again (a client that missed the answer) is a success that stores nothing.
    const Reply again = Post(server.port(), "/v1/events", BatchBody("batch-1", 30), kNdjson);
    // A client that resends until it gets a 200 would never stop if a repeated batch were answered
    // with an error.
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(Json::parse(again.body), Json({{"stored", 0}, {"duplicate", true}}));
    // Gzip, and a media type with parameters.
    EXPECT_EQ(Post(server.port(), "/v1/events", Gzip(BatchBody("batch-2", 5)),
                   "application/x-ndjson; charset=utf-8", {{"Content-Encoding", "gzip"}})
                  .status,
              200);
    // The count for batch-1 is 30 and not 60: the repeated post added no events to the stored
    // ones.
    EXPECT_EQ(store->EventsPerBatch(), (std::map<std::string, int64_t>{{"batch-1", 30}, {"batch-2", 5}}));
    const auto events = store->Events("gameanalytics", "progression");
    // 30 + 5 events, which also shows that the gzipped batch was inflated and stored like the
    // plain one.
    ASSERT_EQ(events.size(), 35u);
    EXPECT_EQ(events.front().args, R"(["start","1"])");
    EXPECT_EQ(events.front().install, "install-1");
}

TEST_P(CollectServer, BadRequestsAreTurnedAwayWithNothingStored) {
    auto store = Open();
    LocalServer server(*store);
    // Whole event lines are added until the body passes kMaxBodyBytes, so its lines stay well
    // formed and the expected 413 is told apart from the 400 of a body that does not parse.
    std::string big = BatchBody("big", 0);
    while (big.size() <= collect::kMaxBodyBytes)
        big += R"({"service":"standard","event":"screen_visit","args":["Main"],"t":1.5})"
               "\n";
    // A small gzip body that inflates far past the limit.
    std::string bomb = BatchBody("bomb", 1) + std::string(16u << 20, ' ');
    struct Case {
        const char* name;
        std::string body;
        std::string type;
        std::vector<std::pair<std::string, std::string>> headers;
        int status;
    };
    std::string badLine = BatchBody("bad-line", 3);
    // The cut-off line goes in before the last event, so good events stand on both sides of it and
    // a collector that stored lines as it read them would leave some behind. The search relies on
    // event lines starting with {"service"; if none did, rfind would give npos and insert would
    // throw.
    badLine.insert(badLine.rfind("{\"service\""), "{\"service\":\"x\"\n");
    // The bomb is small as sent, so its 413 requires the limit to hold for the inflated bytes as
    // well. The schema 7 envelope lacks the other fields and its event is an empty object, yet 422
    // is expected: the schema is judged before the rest, so a client with a newer format learns
    // the real reason.
    const Case cases[] = {
        {"a malformed third line", badLine, kNdjson, {}, 400},
        {"wrong content type", BatchBody("as-text", 2), "text/plain", {}, 415},
        {"no content type", BatchBody("no-type", 2), "", {}, 415},
        {"over 1 MB", big, kNdjson, {}, 413},
        {"a gzip bomb", Gzip(bomb), kNdjson, {{"Content-Encoding", "gzip"}}, 413},
        {"a body that is not gzip", BatchBody("not-gzip", 2), kNdjson, {{"Content-Encoding", "gzip"}}, 400},
        {"an unknown schema",
         R"({"schema":7,"batch":"future"})"
         "\n{}\n",
         kNdjson,
         {},
         422},
        {"an empty batch", Envelope("empty"), kNdjson, {}, 400},
    };
    for (const Case& c : cases) {
        const Reply r = Post(server.port(), "/v1/events", c.body, c.type, c.headers);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body;
        // Status 0 means that no answer came, which the line above has already reported. Parsing
        // without exceptions turns a body that is not JSON into a discarded value, for which
        // contains is false, so the check fails instead of throwing.
        if (r.status != 0) {
            EXPECT_TRUE(Json::parse(r.body, nullptr, false).contains("error")) << c.name << r.body;
        }
    }
    EXPECT_TRUE(store->EventsPerBatch().empty());
    // The good part of a rejected batch was not kept: sent right, the same id is a new batch.
    const Reply fixed = Post(server.port(), "/v1/events", BatchBody("bad-line", 3), kNdjson);
    EXPECT_EQ(Json::parse(fixed.body), Json({{"stored", 3}}));
    // The server must still answer after the bomb and the malformed bodies.
    EXPECT_EQ(Get(server.port(), "/health").status, 200);
}

TEST_P(CollectServer, AnInstallOverItsRateIsAskedToWait) {
    auto store = Open();
    collect::ServerOptions options;
    options.rate = 0.01; // one batch every 100 s after a burst of 3
    options.burst = 3;
    LocalServer server(*store, options);
    // At 0.01 a second a further token takes 100 s to earn, so a slow machine does not let the
    // fourth post through.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Post(server.port(), "/v1/events", BatchBody("r" + std::to_string(i), 1), kNdjson).status,
                  200)
            << i;
    const Reply limited = Post(server.port(), "/v1/events", BatchBody("r3", 1), kNdjson);
    EXPECT_EQ(limited.status, 429);
    // A missing Retry-After is read as "0", which fails this check; std::stoi on an empty string
    // would throw instead.
    EXPECT_GE(std::stoi(limited.retryAfter.empty() ? "0" : limited.retryAfter), 1);
    // Other installs are not held back, and nothing of the refused batch was kept.
    EXPECT_EQ(Post(server.port(), "/v1/events", BatchBody("other", 1, "install-2"), kNdjson).status, 200);
    EXPECT_EQ(store->EventsPerBatch().count("r3"), 0u);
}

TEST_P(CollectServer, TheDashboardNeedsItsToken) {
    auto store = Open();
    collect::ServerOptions options;
    options.token = "tok-123";
    LocalServer server(*store, options);
    // Left at its defaults, so this second server has no token. It shares the store with the
    // first.
    collect::ServerOptions none;
    LocalServer noToken(*store, none);
    struct Case {
        const char* name;
        int port;
        std::string path;
        std::vector<std::pair<std::string, std::string>> headers;
        int status;
    };
    // A request that brings no token gets 401, and one whose token does not match gets 403. A
    // collector without a token stays closed: an empty token in the query and an arbitrary bearer
    // token both get 403, rather than the dashboard being open to everyone.
    const Case cases[] = {
        {"no token", server.port(), "/", {}, 401},
        {"no token, the figures", server.port(), "/api/summary", {}, 401},
        {"a wrong token", server.port(), "/", {{"Authorization", "Bearer tok-124"}}, 403},
        {"a longer token", server.port(), "/api/summary?token=tok-1234", {}, 403},
        {"the token as bearer", server.port(), "/", {{"Authorization", "Bearer tok-123"}}, 200},
        {"the token in the query", server.port(), "/api/summary?token=tok-123", {}, 200},
        {"a collector without a token", noToken.port(), "/api/summary?token=", {}, 403},
        {"a collector without a token, any token", noToken.port(), "/", {{"Authorization", "Bearer x"}}, 403},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Get(c.port, c.path, c.headers).status, c.status) << c.name;
    // The token is given in the query here, the form in which it could most easily be echoed into
    // the page, for instance in a link.
    const Reply page = Get(server.port(), "/?token=tok-123");
    EXPECT_NE(page.body.find("uPlot"), std::string::npos) << "the chart library is in the page";
    EXPECT_EQ(page.body.find("tok-123"), std::string::npos) << "the page does not carry the token";
    // The ingest endpoints need none.
    EXPECT_EQ(Post(server.port(), "/v1/events", BatchBody("b", 1), kNdjson).status, 200);
}

TEST_P(CollectServer, ACrashRecordingIsUploadedOnceAndDownloadedAsSent) {
    auto store = Open();
    collect::ServerOptions options;
    options.token = "t";
    LocalServer server(*store, options);
    std::string recording = "tetherblade recording 1\nseed 42\n";
    // The bytes include carriage return and newline as well as NUL, so a text conversion or a C
    // string on the way would change or cut the download.
    for (int i = 0; i < 256; ++i)
        recording += static_cast<char>(i); // every byte value, NUL among them
    // The log marker must begin a line, so the recording ends with a newline, which is part of
    // what the download returns.
    recording += "\n";
    const std::string body = recording + "--- log tail\nPlayer entered RunState\nfatal signal 11\n";
    // The posts below pick headers by index, so the order matters: headers[1] is the crash id, and
    // leaving it out is what makes the last post a 400.
    const std::vector<std::pair<std::string, std::string>> headers = {{"X-Install", "install-9"},
                                                                      {"X-Crash-Id", "crash-1"},
                                                                      {"X-Build", "1.0.0-test"},
                                                                      {"X-Platform", "desktop"}};
    EXPECT_EQ(Json::parse(Post(server.port(), "/v1/crash", Gzip(body), kCrashType,
                               {headers[0], headers[1], headers[2], headers[3], {"Content-Encoding", "gzip"}})
                              .body),
              Json({{"stored", 1}}));
    // Sent plain this time and gzipped before: the crash id alone makes it a duplicate, not the
    // bytes on the wire.
    EXPECT_EQ(Json::parse(Post(server.port(), "/v1/crash", body, kCrashType, headers).body),
              Json({{"stored", 0}, {"duplicate", true}}));
    EXPECT_EQ(Post(server.port(), "/v1/crash", body, "application/octet-stream", headers).status, 415);
    EXPECT_EQ(Post(server.port(), "/v1/crash", body, kCrashType, {headers[0], headers[2], headers[3]}).status,
              400);

    const Reply download = Get(server.port(), "/api/crash/crash-1?token=t");
    EXPECT_EQ(download.status, 200);
    // The recording comes back without the marker and the log, which have an address of their own.
    EXPECT_EQ(download.body, recording);
    EXPECT_EQ(Get(server.port(), "/api/crash/crash-1/log?token=t").body,
              "Player entered RunState\nfatal signal 11\n");
    EXPECT_EQ(Get(server.port(), "/api/crash/crash-1").status, 401);
    // With the right token an unknown id is 404; without a token even an existing crash is 401, as
    // above.
    EXPECT_EQ(Get(server.port(), "/api/crash/nothing?token=t").status, 404);
    const Json summary = Json::parse(Get(server.port(), "/api/summary?token=t").body);
    ASSERT_EQ(summary["crashes"].size(), 1u);
    EXPECT_EQ(summary["crashes"][0]["install"], "install-9");
    // The size is that of the whole inflated body, with marker and log, although the stored upload
    // came gzipped.
    EXPECT_EQ(summary["crashes"][0]["bytes"], body.size());
}

INSTANTIATE_TEST_SUITE_P(Db, CollectServer, ::testing::Values("sqlite", "postgres"), DatabaseName);

} // namespace
