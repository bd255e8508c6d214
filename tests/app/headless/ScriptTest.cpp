// Parsing of runner scripts: the commands it accepts, and a table of bad scripts with the line each
// error names.
#include <gtest/gtest.h>

#include "app/session/Script.h"

namespace {

TEST(ScriptTest, ParsesEveryCommandWithCommentsAndBlankLines) {
    const ScriptParse p = ParseScript("# a drag\n"
                                      "\n"
                                      "1 down 0.5 0.25   # finger down\n"
                                      "1 dump Main Camera\n"
                                      "3 move 1 0\n"
                                      "3 key Escape\n"
                                      "4 up\n"
                                      "5 press ViewMainController.OnButtonPlayClick\n"
                                      "6 store\n"
                                      "7 quit\n");
    ASSERT_TRUE(p.ok) << p.error;
    // This has to stop the test on failure, since the lines below index up to commands[7].
    ASSERT_EQ(p.commands.size(), 8u);
    EXPECT_EQ(p.commands[0].op, ScriptOp::Down);
    EXPECT_EQ(p.commands[0].line, 3);
    EXPECT_FLOAT_EQ(p.commands[0].x, 0.5f);
    EXPECT_FLOAT_EQ(p.commands[0].y, 0.25f);
    // The name runs to the end of the line, so one with a space stays whole.
    EXPECT_EQ(p.commands[1].name, "Main Camera");
    EXPECT_EQ(p.commands[3].name, "Escape");
    // The argument of press is split at the dot into the type and the operation.
    EXPECT_EQ(p.commands[5].name, "ViewMainController");
    EXPECT_EQ(p.commands[5].operation, "OnButtonPlayClick");
    EXPECT_EQ(p.commands[7].op, ScriptOp::Quit);
    EXPECT_EQ(p.commands[7].frame, 7);
}

TEST(ScriptTest, BadScriptsNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // These messages are compared whole, while the runner's tests look for a part of them. The
    // last line needs no newline to be read, as "x up" shows. "nan" must be refused as a number,
    // because it compares false with both bounds and a test for "below 0 or above 1" would let it
    // through.
    const Case cases[] = {
        {"1 jump", "script:1: unknown command \"jump\""},
        {"# c\n1 up\nx up", "script:3: \"x\" is not a frame number (1 or more)"},
        {"0 up", "script:1: \"0\" is not a frame number (1 or more)"},
        {"1.5 up", "script:1: \"1.5\" is not a frame number (1 or more)"},
        {"5 up\n4 up", "script:2: frame 4 comes after frame 5; frames must not go down"},
        {"1 down 0.5", "script:1: down takes 2 arguments, got 1"},
        {"1 down 0.5 abc", "script:1: down: \"0.5 abc\" is not a pair of numbers"},
        {"1 move 1.5 0", "script:1: move: coordinates must lie in 0..1, got 1.5 0"},
        {"1 move -0.1 0", "script:1: move: coordinates must lie in 0..1, got -0.1 0"},
        {"1 down nan 0", "script:1: down: \"nan 0\" is not a pair of numbers"},
        {"1 up now", "script:1: up takes no arguments, got 1"},
        {"1 key", "script:1: key takes one argument, got 0"},
        {"1 key Esc", "script:1: key: unknown key name \"Esc\""},
        {"1 press Button", "script:1: press: expected TYPE.OPERATION, got \"Button\""},
        {"1 press .Op", "script:1: press: expected TYPE.OPERATION, got \".Op\""},
        {"1 dump", "script:1: dump takes one argument, got 0"},
        {"2", "script:1: missing command after the frame number"},
        {"1 store all", "script:1: store takes no arguments, got 1"},
    };
    for (const Case& c : cases) {
        const ScriptParse p = ParseScript(c.text);
        EXPECT_FALSE(p.ok) << c.text;
        EXPECT_EQ(p.error, c.error) << c.text;
    }
}

TEST(ScriptTest, FocusAndCapitalLetterKeys) {
    // Only single letters are folded to lower case: W becomes w, F1 keeps its capital, and ESCAPE
    // further down is refused, not turned into Escape.
    const ScriptParse p = ParseScript("1 focus lost\n2 focus gained\n3 key W\n3 key w\n3 key F1\n");
    ASSERT_TRUE(p.ok) << p.error;
    ASSERT_EQ(p.commands.size(), 5u);
    EXPECT_EQ(p.commands[0].op, ScriptOp::Focus);
    EXPECT_FALSE(p.commands[0].focused);
    EXPECT_TRUE(p.commands[1].focused);
    EXPECT_EQ(p.commands[2].name, "w") << "a letter key in either case is the same key";
    EXPECT_EQ(p.commands[3].name, "w");
    EXPECT_EQ(p.commands[4].name, "F1");
    for (const char* bad : {"1 focus", "1 focus away", "1 focus lost now", "1 key ESCAPE"})
        EXPECT_FALSE(ParseScript(bad).ok) << bad;
    EXPECT_EQ(ParseScript("1 focus away").error, "script:1: focus: expected lost or gained, got \"away\"");
}

TEST(ScriptTest, AnyFiniteCoordinateInRangeIsANumber) {
    // Too small for a float: it is the nearest float, 0, not "not a number".
    const ScriptParse p = ParseScript("1 down 1e-50 0.5\n2 move 1e-300 1\n");
    ASSERT_TRUE(p.ok) << p.error;
    // The smallest positive float is about 1.4e-45, so 1e-50 rounds to exactly 0 and an exact
    // comparison is right.
    EXPECT_EQ(p.commands[0].x, 0.0f);
    // The upper bound belongs to the range: 1 is accepted.
    EXPECT_EQ(p.commands[1].y, 1.0f);
}

TEST(ScriptTest, KeyNames) {
    for (const char* good : {"a", "z", "0", "9", "Escape", "Space", "Return", "F1", "F11", "F12"})
        EXPECT_TRUE(IsKnownKeyName(good)) << good;
    // "A" is refused here although a script may say "key A": the parser folds the letter first,
    // and this function knows just the folded names. F0 and F13 lie on either side of F1 to F12,
    // and F01 shows that a number has a single spelling.
    for (const char* bad : {"A", "F0", "F13", "F01", "esc", "", "ab"})
        EXPECT_FALSE(IsKnownKeyName(bad)) << bad;
}

} // namespace
