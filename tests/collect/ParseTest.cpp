// The checks on what comes in, without a server: batch bodies, crash headers, the --listen address,
// the dashboard's token and the per-install rate.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/collect/Batch.h"
#include "app/collect/CollectCommand.h"
#include "app/collect/RateLimiter.h"
#include "app/collect/Token.h"
#include "tests/collect/CollectFixture.h"

namespace {

using collect_tests::Envelope;

// No line end here, so each body chooses its own: CRLF, LF, or nothing at all after the last
// event.
const std::string kEvent = R"({"service":"standard","event":"screen_visit","args":["Main"],"t":1.5})";

// The envelope of batch "b-1" with one field set to a JSON value.
std::string WithEnvelopeField(const std::string& field, const std::string& valueJson) {
    // The field is replaced in the parsed envelope, so valueJson must be JSON text: a string needs
    // its own quotes ("\"a/b\""), and "null" leaves the key in place with a null value rather than
    // removing it. The newline added at the end closes the envelope line, so an event can be
    // appended directly.
    nlohmann::json e = nlohmann::json::parse(Envelope("b-1"));
    e[field] = nlohmann::json::parse(valueJson);
    return e.dump() + "\n";
}

// The first event ends in CRLF and the second in LF, so both line ends must be taken, without a
// stray carriage return spoiling the JSON.
TEST(CollectParse, AWellFormedBatchKeepsEveryEventInOrder) {
    const std::string body =
        Envelope("b-1") + kEvent + "\r\n" +
        R"({"service":"gameanalytics","event":"progression","args":["start","3"],"t":2})" + "\n";
    auto parsed = collect::ParseBatch(body);
    // The reason streamed here is read only when the assertion fails, when the variant does hold a
    // Rejection. The assertion also leaves the test before the std::get below could throw.
    ASSERT_TRUE(std::holds_alternative<collect::Batch>(parsed)) << std::get<collect::Rejection>(parsed).why;
    const collect::Batch& b = std::get<collect::Batch>(parsed);
    EXPECT_EQ(b.envelope.batch, "b-1");
    EXPECT_EQ(b.envelope.install, "install-1");
    EXPECT_EQ(b.envelope.platform, "headless");
    ASSERT_EQ(b.events.size(), 2u);
    // The args are kept as JSON text, not as a parsed array, so they are compared as a string.
    EXPECT_EQ(b.events[0].args, R"(["Main"])");
    EXPECT_EQ(b.events[1].service, "gameanalytics");
    EXPECT_DOUBLE_EQ(b.events[1].t, 2.0);
}

// An empty locale is accepted, while a null one or one with a space is rejected in the table of
// bad bodies below. The event has no newline after it, so a last line without one must parse too.
TEST(CollectParse, ASessionWhoseLanguageIsNotKnownYetSendsAnEmptyLocale) {
    auto parsed = collect::ParseBatch(WithEnvelopeField("locale", "\"\"") + kEvent);
    ASSERT_TRUE(std::holds_alternative<collect::Batch>(parsed)) << std::get<collect::Rejection>(parsed).why;
    EXPECT_EQ(std::get<collect::Batch>(parsed).envelope.locale, "");
}

TEST(CollectParse, BadBodiesAreRejectedWithTheirStatus) {
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    std::string tooMany = Envelope("b-1");
    // The loop runs to kMaxEvents inclusive, which makes kMaxEvents + 1 events, the smallest count
    // that must be refused.
    for (size_t i = 0; i <= collect::kMaxEvents; ++i)
        tooMany += kEvent + "\n";
    // The one 422 is for a schema that is a number the parser does not know; the same field as a
    // string is malformed and gets 400 like the rest. The invalid UTF-8 case uses an ordinary
    // literal because a raw one would keep \xff as four characters instead of the single byte.
    const Case cases[] = {
        {"empty body", "", 400},
        {"envelope not JSON", "{schema:1}\n" + kEvent, 400},
        {"envelope an array", "[1]\n" + kEvent, 400},
        {"no events", Envelope("b-1"), 400},
        {"an unknown schema", WithEnvelopeField("schema", "2") + kEvent, 422},
        {"schema a string", WithEnvelopeField("schema", "\"1\"") + kEvent, 400},
        {"a batch id with a space", WithEnvelopeField("batch", "\"b 1\"") + kEvent, 400},
        {"a batch id too long", WithEnvelopeField("batch", "\"" + std::string(65, 'a') + "\"") + kEvent, 400},
        {"no install", WithEnvelopeField("install", "null") + kEvent, 400},
        {"an unknown platform", WithEnvelopeField("platform", "\"phone\"") + kEvent, 400},
        {"a locale with a space", WithEnvelopeField("locale", "\"en US\"") + kEvent, 400},
        {"no locale", WithEnvelopeField("locale", "null") + kEvent, 400},
        {"a build id with a slash", WithEnvelopeField("build", "\"a/b\"") + kEvent, 400},
        {"dropped negative", WithEnvelopeField("dropped", "-1") + kEvent, 400},
        {"sent not a number", WithEnvelopeField("sent", "\"now\"") + kEvent, 400},
        {"a truncated event line", Envelope("b-1") + kEvent + "\n" + R"({"service":"standard","eve)" + "\n",
         400},
        {"an empty line inside", Envelope("b-1") + "\n" + kEvent + "\n", 400},
        {"an event without args", Envelope("b-1") + R"({"service":"standard","event":"x","t":1})" + "\n",
         400},
        {"args a string", Envelope("b-1") + R"({"service":"standard","event":"x","args":"a","t":1})" + "\n",
         400},
        {"t negative", Envelope("b-1") + R"({"service":"standard","event":"x","args":[],"t":-1})" + "\n",
         400},
        {"an event name with quotes",
         Envelope("b-1") + R"({"service":"s","event":"x'y","args":[],"t":1})" + "\n", 400},
        {"invalid UTF-8",
         Envelope("b-1") + "{\"service\":\"s\",\"event\":\"x\",\"args\":[\"\xff\"],\"t\":1}\n", 400},
        {"more events than a batch holds", tooMany, 400},
    };
    for (const Case& c : cases) {
        auto parsed = collect::ParseBatch(c.body);
        // An accepted body ends the test here, since reading a Rejection from it would throw; a
        // wrong status is only noted and the loop goes on.
        ASSERT_TRUE(std::holds_alternative<collect::Rejection>(parsed)) << c.name;
        EXPECT_EQ(std::get<collect::Rejection>(parsed).status, c.status) << c.name;
    }
}

TEST(CollectParse, CrashHeadersAreChecked) {
    struct Case {
        const char* install;
        const char* id;
        const char* build;
        const char* platform;
        bool ok;
    };
    // The platforms differ from those of a batch: "headless" is accepted in an envelope above but
    // refused for a crash.
    const Case cases[] = {
        {"i-1", "c-1", "1.0.0+g1", "desktop", true},
        {"i-1", "c-1", "b", "web", true},
        {"", "c-1", "b", "web", false},
        {"i-1", "", "b", "web", false},
        {"i-1", "c/1", "b", "web", false},
        {"i-1", "c-1", "", "web", false},
        {"i-1", "c-1", "b", "headless", false},
    };
    for (const Case& c : cases) {
        auto parsed = collect::ParseCrash(c.install, c.id, c.build, c.platform, "recording");
        EXPECT_EQ(std::holds_alternative<collect::Crash>(parsed), c.ok)
            << c.install << " " << c.id << " " << c.platform;
    }
    // The marker line belongs to neither part, while the newline before it stays with the
    // recording. Without a marker the whole text is the recording.
    const auto [recording, tail] = collect::SplitCrash("line 1\nline 2\n--- log tail\nlog a\nlog b\n");
    EXPECT_EQ(recording, "line 1\nline 2\n");
    EXPECT_EQ(tail, "log a\nlog b\n");
    EXPECT_EQ(collect::SplitCrash("no tail\n").first, "no tail\n");
}

TEST(CollectParse, ListenAddresses) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
    };
    // An IPv6 host needs brackets, which are stripped from the result; bare "::1:80" is refused
    // because its last colon could belong to the address. Port 0 is allowed and lets the system
    // pick a free port. The host and port of the refused rows are fillers and are not compared.
    const Case cases[] = {
        {"127.0.0.1:8787", true, "127.0.0.1", 8787},
        {"localhost:0", true, "localhost", 0},
        {"[::1]:9000", true, "::1", 9000},
        {"0.0.0.0:65535", true, "0.0.0.0", 65535},
        {"127.0.0.1", false, "", 0},
        {":8787", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:80x", false, "", 0},
        {"::1:80", false, "", 0},
        {"[]:80", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string host;
        // No accepted row expects -1, so a parse that succeeds without setting the port is caught.
        int port = -1;
        EXPECT_EQ(collect::ParseListen(c.text, host, port), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        }
    }
}

TEST(CollectParse, TokensMatchOnlyWhole) {
    EXPECT_TRUE(collect::SameToken("s3cret", "s3cret"));
    // The wrong tokens are an empty one, a prefix, one with a character too many, one differing in
    // case and one differing in the last character.
    for (const char* wrong : {"", "s3cre", "s3cret!", "S3cret", "s3cres"})
        EXPECT_FALSE(collect::SameToken("s3cret", wrong)) << wrong;
    // Two empty tokens do not match, so an unset token cannot be met by sending an empty one.
    EXPECT_FALSE(collect::SameToken("", ""));
    EXPECT_EQ(collect::BearerToken("Bearer abc"), "abc");
    // The scheme is matched without regard to case, and spaces around the token are dropped.
    EXPECT_EQ(collect::BearerToken("bearer  abc "), "abc");
    EXPECT_EQ(collect::BearerToken("Basic abc"), "");
    EXPECT_EQ(collect::BearerToken("Bearer "), "");
}

TEST(CollectParse, TheRateAllowsABurstThenTheRate) {
    // The time is passed to Take in seconds, so the test needs no sleeping. Take returns 0 when
    // the batch may pass, otherwise the seconds to wait.
    collect::RateLimiter limiter(2.0, 3.0); // two a second, bursts of three
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(limiter.Take("a", 100.0), 0.0) << i;
    // The bucket is empty, and at two a second the next token is 1 / 2 = 0.5 s away.
    EXPECT_NEAR(limiter.Take("a", 100.0), 0.5, 1e-9);
    EXPECT_EQ(limiter.Take("b", 100.0), 0.0); // another install has its own bucket
    // Half a second brought 0.5 * 2 = 1 token, and the refused call above did not use it up. The
    // next call at the same time finds the bucket empty again.
    EXPECT_EQ(limiter.Take("a", 100.5), 0.0);
    EXPECT_GT(limiter.Take("a", 100.5), 0.0);
    // A long pause fills the bucket to its burst, no further.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(limiter.Take("a", 1000.0), 0.0) << i;
    // The 899.5 s since the last take would have earned 1799 tokens; the refusal of the fourth
    // take shows that only three were kept.
    EXPECT_GT(limiter.Take("a", 1000.0), 0.0);
}

} // namespace
