// The string tables and what each language does with numbers: plural forms by the CLDR rules,
// digit grouping and percentages, the matching of a system's wishes to the languages the game has,
// and the current language with English behind it for an id a table lacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/EngineScope.h"
#include "engine/locale/LanguageMatch.h"
#include "engine/locale/Locale.h"
#include "engine/locale/Plural.h"
#include "engine/locale/StringTableFile.h"
#include "engine/scene/SceneLoading.h"

using namespace engine::locale;

// The checks climb from plain functions to the shared locale. The plural, table and matching tests
// build their input in memory and need neither a file nor an engine scope. The bad-table test
// writes JSON to a temporary file and reads it back for the error text. The LocaleTest fixture
// holds an EngineScope and goes through Locale's static calls; its expected words are those of the
// game's own tables, so a changed translation fails here too.
TEST(Plural, CategoriesFollowEachLanguagesRule) {
    // The Russian rows sit on the edges of the rule: 21 ends in 1 and takes One, yet 11 and 111
    // take Many; 24 ends in 4 and takes Few, yet 12 takes Many. French counts 0 as One where
    // Spanish does not, and whole millions are Many in both.
    struct Case {
        const char* language;
        int64_t n;
        PluralCategory expected;
    } cases[] = {
        {"en", 0, PluralCategory::Other},      {"en", 1, PluralCategory::One},
        {"en", 2, PluralCategory::Other},      {"de", 1, PluralCategory::One},
        {"tr", 1, PluralCategory::One},        {"tr", 5, PluralCategory::Other},
        {"fr", 0, PluralCategory::One},        {"fr", 1, PluralCategory::One},
        {"fr", 2, PluralCategory::Other},      {"fr", 1000000, PluralCategory::Many},
        {"pt-BR", 0, PluralCategory::One},     {"pt-BR", 2, PluralCategory::Other},
        {"es", 0, PluralCategory::Other},      {"es", 1, PluralCategory::One},
        {"es", 2000000, PluralCategory::Many}, {"ru", 1, PluralCategory::One},
        {"ru", 21, PluralCategory::One},       {"ru", 11, PluralCategory::Many},
        {"ru", 2, PluralCategory::Few},        {"ru", 24, PluralCategory::Few},
        {"ru", 12, PluralCategory::Many},      {"ru", 5, PluralCategory::Many},
        {"ru", 0, PluralCategory::Many},       {"ru", 111, PluralCategory::Many},
        {"ja", 1, PluralCategory::Other},      {"ko", 1, PluralCategory::Other},
        {"zh-Hans", 1, PluralCategory::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PluralOf(c.language, c.n), c.expected) << c.language << " " << c.n;
}

TEST(StringTable, NumbersAndPercentagesAsTheLanguageWritesThem) {
    StringTable english;
    english.language = "en";
    StringTable german;
    german.language = "de";
    german.group = ".";
    // {n} marks the number's place, so one pattern covers both a no-break space before the sign
    // here and the leading sign in Turkish.
    german.percent = "{n}\u00a0%";
    StringTable spanish;
    spanish.language = "es";
    spanish.group = ".";
    // The digits that must stand before the first separator: 1000 would leave one, so it stays
    // plain, while 10000 leaves two and is grouped.
    spanish.groupMin = 2;
    StringTable turkish;
    turkish.language = "tr";
    turkish.percent = "%{n}";
    EXPECT_EQ(english.Number(1234567), "1234567"); // as the game has always written them
    EXPECT_EQ(english.Percent(50), "50%");
    EXPECT_EQ(german.Number(999), "999");
    EXPECT_EQ(german.Number(1000), "1.000");
    // The minus sign is no digit of the first group: 1, 234 and 567 are grouped as for the
    // positive number.
    EXPECT_EQ(german.Number(-1234567), "-1.234.567");
    EXPECT_EQ(german.Percent(7), "7\u00a0%");
    EXPECT_EQ(spanish.Number(1000), "1000"); // four digits stay ungrouped in Spanish
    EXPECT_EQ(spanish.Number(10000), "10.000");
    EXPECT_EQ(turkish.Percent(100), "%100");
}

// Pick chooses the form from the table's language and the count; Fill then writes the count,
// grouped, in place of {n}. Both need the same count, or the noun would not agree with the number.
TEST(StringTable, PluralEntriesPickTheirFormAndFillTheNumber) {
    StringTable russian;
    russian.language = "ru";
    russian.group = "\u00a0";
    // No whole number is Other in Russian, so an "x" in a result would show that the choice missed
    // its category.
    russian.entries["d"].plural = {
        {"one", "{n} АЛМАЗ"}, {"few", "{n} АЛМАЗА"}, {"many", "{n} АЛМАЗОВ"}, {"other", "x"}};
    EXPECT_EQ(russian.Fill(*russian.Pick("d", 1), 1), "1 АЛМАЗ");
    EXPECT_EQ(russian.Fill(*russian.Pick("d", 3), 3), "3 АЛМАЗА");
    EXPECT_EQ(russian.Fill(*russian.Pick("d", 10000), 10000), "10\u00a0000 АЛМАЗОВ");
    StringTable english;
    english.language = "en";
    english.entries["d"].plural = {{"other", "{n} DIAMONDS"}}; // "one" missing: "other" serves
    EXPECT_EQ(english.Fill(*english.Pick("d", 1), 1), "1 DIAMONDS");
    // An unknown id gives null rather than an empty text, so a caller may dereference only for ids
    // it knows to be there.
    EXPECT_EQ(english.Pick("absent", 1), nullptr);
}

// The codeset after the dot and the modifier after @ are dropped, and the underscore becomes a
// hyphen. C and POSIX name no language, so they give the same empty tag as an empty value.
TEST(LanguageMatch, PosixLocalesBecomeTags) {
    EXPECT_EQ(TagFromPosix("de_DE.UTF-8"), "de-DE");
    EXPECT_EQ(TagFromPosix("pt_BR@euro"), "pt-BR");
    EXPECT_EQ(TagFromPosix("C.UTF-8"), "");
    EXPECT_EQ(TagFromPosix("POSIX"), "");
    EXPECT_EQ(TagFromPosix(""), "");
    auto env = [](std::initializer_list<std::pair<const char*, const char*>> vars) {
        // Copying an initializer_list does not copy its elements, so this lookup must be used
        // within the full expression that calls env, as below. It answers null for a name not
        // listed, like getenv, and keeps the machine's own variables out of the test.
        return [vars](const char* name) -> const char* {
            for (const auto& [k, v] : vars)
                if (std::string(k) == name) return v;
            return nullptr;
        };
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(PosixLanguages(env({{"LANG", "fr_FR.UTF-8"}})), V{"fr-FR"});
    // LC_MESSAGES goes before LANG, and in the next check LC_ALL goes before LC_MESSAGES.
    EXPECT_EQ(PosixLanguages(env({{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}})), V{"ja-JP"});
    EXPECT_EQ(PosixLanguages(env({{"LC_ALL", "ru_RU.UTF-8"}, {"LC_MESSAGES", "ja_JP"}})), V{"ru-RU"});
    EXPECT_EQ(PosixLanguages(env({{"LC_ALL", ""}, {"LANG", "tr_TR"}})), V{"tr-TR"}); // empty is unset
    // C yields no wish at all, not a list holding an empty tag.
    EXPECT_EQ(PosixLanguages(env({{"LANG", "C"}})), V{});
    EXPECT_EQ(PosixLanguages(env({})), V{});
}

// The order of the wishes decides, not that of the game's list: de-DE before en-US gives de
// although en is listed first. A region may differ on either side, so pt-PT finds pt-BR; case is
// ignored and an empty tag is passed over.
TEST(LanguageMatch, WishesMatchTheWholeTagThenTheLanguage) {
    const std::vector<std::string> have = {"en", "es", "pt-BR", "fr", "de",
                                           "tr", "ru", "ja",    "ko", "zh-Hans"};
    struct Case {
        std::vector<std::string> wanted;
        const char* expected;
    } cases[] = {
        {{"de-DE", "en-US"}, "de"},
        {{"pt-BR"}, "pt-BR"},
        {{"pt-PT"}, "pt-BR"},
        {{"zh-CN"}, "zh-Hans"},
        {{"zh-Hans-CN"}, "zh-Hans"},
        {{"nl-NL", "fr-CA"}, "fr"},
        {{"JA"}, "ja"},
        {{"nl", "sv"}, ""},
        {{}, ""},
        {{"", "ko-KR"}, "ko"},
    };
    // The message shows the first wish; the check for an empty list is needed because wanted[0]
    // would then be undefined.
    for (const Case& c : cases)
        EXPECT_EQ(MatchLanguage(c.wanted, have), c.expected) << (c.wanted.empty() ? "" : c.wanted[0]);
}

namespace {

std::string WriteTemp(const std::string& name, const std::string& text) {
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the caller reads it. An existing file of that name is overwritten, which lets the
    // rows below share one.
    std::ofstream(path) << text;
    return path;
}

} // namespace

TEST(StringTableFile, BadTablesSayWhatIsWrong) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"a": "A"})", "/@name: missing"},
        {R"({"@name": "X", "a": 3})", "/a: expected a string or plural forms"},
        {R"({"@name": "X", "a": {"one": "A"}})", "/a: plural forms need \"other\""},
        {R"({"@name": "X", "a": {"lots": "A", "other": "B"}})", "/a/lots: not a plural category"},
        {R"({"@name": "X", "@colour": "red"})", "/@colour: unknown setting"},
        {R"({"@name": "X", "@groupMin": 9})", "/@groupMin: expected an integer from 1 to 4"},
        {R"({"@name": )", "bad JSON"},
        {R"(["@name"])", "expected an object"},
    };
    for (const Case& c : cases) {
        const std::string path = WriteTemp("tb_strings_bad.json", c.text);
        StringTable table;
        std::string error;
        EXPECT_FALSE(engine::ReadStringTable(path, "xx", table, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // rfind from position 0 can match only at the start, so 0 means the message begins with
        // the path.
        EXPECT_EQ(error.rfind(path, 0), 0u) << error; // names the file
    }
}

class LocaleTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one gets its own scope; the first
    // test counts on finding no language chosen.
    engine::EngineScope scope;
};

TEST_F(LocaleTest, NothingChosenSpeaksEnglishAndUseSwitchesTheTable) {
    EXPECT_EQ(Locale::language(), "en");
    EXPECT_EQ(Locale::Text("main.play"), "TAP TO PLAY");
    EXPECT_EQ(Locale::Format("hud.chapter", 4), "CHAPTER 4");
    const uint32_t before = Locale::revision();
    ASSERT_TRUE(Locale::Use("de"));
    // Only a difference is required, not a step of one.
    EXPECT_NE(Locale::revision(), before);
    EXPECT_EQ(Locale::Text("main.play"), "TIPPEN ZUM SPIELEN");
    EXPECT_EQ(Locale::Format("dev.diamonds", 10000), "+10.000 DIAMANTEN");
    EXPECT_EQ(Locale::Format("dev.diamonds", 1), "+1 DIAMANT");
    // An id found in no table comes back as itself.
    EXPECT_EQ(Locale::Text("no.such.id"), "no.such.id");
}

TEST_F(LocaleTest, AnUnknownLanguageLeavesTheCurrentOne) {
    // French comes first so that a failed switch falling back to English would be noticed.
    ASSERT_TRUE(Locale::Use("fr"));
    std::string error;
    EXPECT_FALSE(Locale::Use("xx", &error));
    EXPECT_NE(error.find("assets/strings/xx.json"), std::string::npos) << error;
    EXPECT_EQ(Locale::language(), "fr");
    EXPECT_EQ(Locale::Text("finish.play"), "JOUER");
}

TEST_F(LocaleTest, EveryLanguageHasANameAndTheListStartsWithEnglish) {
    const std::vector<std::string>& all = Locale::available();
    // Adding a language means raising this count. It is an ASSERT because front() on an empty list
    // is undefined.
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all.front(), "en");
    for (const std::string& language : all)
        EXPECT_FALSE(Locale::NameOf(language).empty()) << language;
    EXPECT_EQ(Locale::NameOf("ja"), "日本語");
}
