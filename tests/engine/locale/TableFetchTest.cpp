// Languages whose tables are not at hand from the start (the web ships English alone and fetches
// the chosen language's table): the switch waits for the table, the last wish wins, a table that
// cannot be had leaves the language as it was and says so, and nothing outside the game's own
// languages is ever asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/core/Log.h"
#include "engine/locale/Locale.h"
#include "engine/scene/SceneLoading.h"
#include "tests/engine/store/TempDirectory.h"

using engine::locale::Locale;

namespace {

namespace fs = std::filesystem;

// An asset folder with what the web's first download holds (English and the list of languages),
// and a fetch that answers only when the test says so: with the shipped table, or not at all.
class TableFetch : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "assets/strings");
        for (const char* name : {"en.json", "languages.json"})
            fs::copy_file(fs::path("assets/strings") / name, fs::path(dir / "assets/strings") / name);
        engine::SceneManager::SetAssetRoot(dir.path());
        engine::Log::AddSink(&log);
        Locale::SetTableFetch([this](const std::string& language, std::function<void(bool)> done) {
            asked.push_back(language);
            pending[language] = std::move(done);
        });
    }
    void TearDown() override { engine::Log::RemoveSink(&log); }

    // The fetch of language answers: the shipped table (or text, when given), or nothing.
    void Answer(const std::string& language, bool ok, const std::string& text = "") {
        ASSERT_TRUE(pending.count(language)) << language << " was not asked for";
        std::function<void(bool)> done = std::move(pending[language]);
        pending.erase(language);
        const fs::path to = fs::path(dir / "assets/strings") / (language + ".json");
        if (ok && text.empty()) fs::copy_file(fs::path("assets/strings") / (language + ".json"), to);
        if (ok && !text.empty()) std::ofstream(to) << text;
        done(ok);
    }
    bool Warned(const std::string& part) const {
        for (const std::string& line : log.lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    std::string Lines() const {
        std::string all;
        for (const std::string& line : log.lines)
            all += line + "\n";
        return all;
    }

    engine::EngineScope scope;
    engine::testing::TempDirectory dir;
    engine::CaptureSink log;
    std::vector<std::string> asked;
    std::map<std::string, std::function<void(bool)>> pending;
    int changes = 0;
    std::function<void()> changed = [this] { ++changes; };
};

TEST_F(TableFetch, TheSwitchWaitsForTheTableAndThenHappensOnce) {
    Locale::UseOrFetch("de", changed);
    EXPECT_EQ(asked, std::vector<std::string>{"de"});
    EXPECT_TRUE(Locale::fetching());
    EXPECT_EQ(Locale::language(), "en"); // still English while it is on its way
    EXPECT_EQ(changes, 0);
    Locale::UseOrFetch("de", changed); // a second tap asks no second time
    EXPECT_EQ(asked.size(), 1u);

    const uint32_t before = Locale::revision();
    Answer("de", true);
    EXPECT_FALSE(Locale::fetching());
    EXPECT_EQ(Locale::language(), "de");
    EXPECT_EQ(Locale::Text("main.play"), "TIPPEN ZUM SPIELEN");
    EXPECT_NE(Locale::revision(), before);
    EXPECT_EQ(changes, 1);

    // Kept: back to English and to German again needs no fetch.
    Locale::UseOrFetch("en", changed);
    Locale::UseOrFetch("de", changed);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(Locale::language(), "de");
    EXPECT_EQ(changes, 3);
}

TEST_F(TableFetch, ATableThatCannotBeHadLeavesTheLanguageAndSaysSo) {
    ASSERT_TRUE(Locale::Use("en"));
    Locale::UseOrFetch("fr", changed);
    Answer("fr", false);
    EXPECT_EQ(Locale::language(), "en");
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(Locale::fetching());
    EXPECT_TRUE(Warned("the table of fr could not be had (offline?); the game stays in en")) << Lines();

    // A bad file is no table either: the locale's reading says what is wrong.
    Locale::UseOrFetch("ru", changed);
    Answer("ru", true, "{\"@name\": 5}");
    EXPECT_EQ(Locale::language(), "en");
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(Warned("ru.json: /@name: expected a string")) << Lines();

    // Once it can be had, a later wish fetches it again.
    Locale::UseOrFetch("fr", changed);
    EXPECT_EQ(asked, (std::vector<std::string>{"fr", "ru", "fr"}));
    Answer("fr", true);
    EXPECT_EQ(Locale::language(), "fr");
}

TEST_F(TableFetch, TheLastWishWins) {
    struct Case {
        const char* name;
        std::vector<std::string> wishes;  // asked for in this order
        std::vector<std::string> answers; // fetches answered (with their table) in this order
        const char* speaks;               // afterwards
        int changes;
    } cases[] = {
        {"answered in order", {"de", "fr"}, {"de", "fr"}, "fr", 1},
        {"answered the other way", {"de", "fr"}, {"fr", "de"}, "fr", 1},
        {"back to English before it came", {"de", "en"}, {"de"}, "en", 0},
        {"another one came meanwhile", {"ja", "es", "en"}, {"ja"}, "en", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Locale::Reset();
        Locale::SetTableFetch([this](const std::string& language, std::function<void(bool)> done) {
            pending[language] = std::move(done);
        });
        for (const char* name : {"de", "fr", "ja", "es"})
            fs::remove(fs::path(dir / "assets/strings") / (std::string(name) + ".json"));
        changes = 0;
        for (const std::string& wish : c.wishes) {
            Locale::UseOrFetch(wish, changed);
            if (wish == "es") Answer("es", true); // es comes at once, before the next wish
        }
        for (const std::string& language : c.answers)
            if (pending.count(language)) Answer(language, true);
        EXPECT_EQ(Locale::language(), c.speaks);
        EXPECT_EQ(changes, c.changes);
        EXPECT_FALSE(Locale::fetching());
    }
}

TEST_F(TableFetch, OnlyTheGamesOwnLanguagesAreFetchedAndAFetchAheadMakesTheSwitchImmediate) {
    for (const char* name : {"xx", "../secret", "", "en"})
        Locale::UseOrFetch(name, changed);
    Locale::Prefetch("../secret");
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Locale::language(), "en");

    Locale::Prefetch("ko");
    EXPECT_EQ(asked, std::vector<std::string>{"ko"});
    Answer("ko", true);
    EXPECT_EQ(Locale::language(), "en"); // fetched ahead, not used yet
    Locale::UseOrFetch("ko", changed);
    EXPECT_EQ(Locale::language(), "ko");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(TableFetch, AnAnswerAfterTheRunEndedChangesNothing) {
    Locale::UseOrFetch("tr", changed);
    Locale::Reset(); // the run's engine state is gone (a new scope)
    Answer("tr", true);
    EXPECT_EQ(Locale::language(), "en");
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(Locale::fetching());
}

} // namespace
