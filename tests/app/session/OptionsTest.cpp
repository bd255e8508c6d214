// One option table for every entry point: the same rules in every mode (a repeated, missing or
// empty value, an unknown option or one of another mode is refused) and the values each reads.
#include <gtest/gtest.h>

#include "app/session/Options.h"

namespace {

// Hands lists of words straight to ParseRunOptions together with a run mode and inspects what
// comes back: the ok flag, the error text and the options. Nothing is run, so the paths and scenes
// named here need not exist. One test walks a table of refused command lines, and the other reads
// accepted values back from their fields.
TEST(OptionsTest, EveryModeRefusesTheSameMistakes) {
    // Each error is only a piece of the message, so the wording around it may change. The mode
    // matters as much as the words: --log is accepted as an option in a window, where it merely
    // lacks its value, but refused on the web page, and --headless is known only to its own mode.
    const struct {
        RunMode mode;
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {RunMode::Window, {"--scene", "a", "--scene", "b"}, "--scene given twice"},
        {RunMode::Window, {"--screenshot", ""}, "--screenshot needs a non-empty value"},
        {RunMode::Window, {"--data-dir="}, "--data-dir needs a non-empty value"},
        {RunMode::Window, {"--log"}, "--log needs a value"},
        {RunMode::Window, {"--stats=yes"}, "--stats takes no value"},
        {RunMode::Window, {"--headless"}, "unknown option \"--headless\""},
        {RunMode::Window, {"--size", "10x10"}, "--size takes WIDTHxHEIGHT"},
        {RunMode::Window, {"--quality", "best"}, "--quality takes auto, full or low"},
        {RunMode::Web, {"--quality", "low"}, "--quality is not an option of the web page"},
        {RunMode::Headless, {"--size", "540x960"}, "--size is not an option of --headless"},
        {RunMode::Headless, {"--screenshot", "a.png"}, "--screenshot is not an option of --headless"},
        {RunMode::Headless, {"--headless", "--headless"}, "--headless given twice"},
        {RunMode::Headless, {"stray"}, "unexpected word \"stray\""},
        {RunMode::Web, {"--log", "x"}, "--log is not an option of the web page"},
        {RunMode::Web, {"--seed", "x"}, "--seed takes a whole number"},
        {RunMode::Store, {"--data-dir", ""}, "--data-dir needs a non-empty value"},
    };
    for (const auto& c : cases) {
        const RunOptionsParse parsed = ParseRunOptions(c.args, c.mode);
        EXPECT_FALSE(parsed.ok) << ::testing::PrintToString(c.args);
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}

TEST(OptionsTest, ValuesFollowAsTheNextWordOrAfterAnEqualsSign) {
    // --dev takes no value, so the --screenshot after it must be read as the next option and not
    // swallowed.
    const RunOptionsParse window = ParseRunOptions({"--scene=game", "--seed", "7", "--dt", "0.02", "--size",
                                                    "600x800", "--dev", "--screenshot", "a.png"},
                                                   RunMode::Window);
    ASSERT_TRUE(window.ok) << window.error;
    EXPECT_EQ(window.options.session.scene, "game");
    EXPECT_EQ(window.options.session.seed, 7u);
    // Exact equality is right here: parsing the text and compiling the literal both give the
    // double nearest to 0.02.
    EXPECT_EQ(window.options.frameTime, 0.02);
    EXPECT_EQ(window.options.width, 600);
    EXPECT_EQ(window.options.height, 800);
    EXPECT_TRUE(window.options.session.developerMode);
    EXPECT_EQ(window.options.screenshot, "a.png");

    // The store's words stay words, even those that look like another mode's options.
    const RunOptionsParse store =
        ParseRunOptions({"set", "name", "string", "--seed", "--data-dir", "/tmp/d"}, RunMode::Store);
    ASSERT_TRUE(store.ok) << store.error;
    // --data-dir is still recognised after the words have begun, and it leaves the list together
    // with its value, while --seed stays in it as plain text.
    EXPECT_EQ(store.options.words, (std::vector<std::string>{"set", "name", "string", "--seed"}));
    EXPECT_EQ(store.options.session.dataDir, "/tmp/d");
}

} // namespace
