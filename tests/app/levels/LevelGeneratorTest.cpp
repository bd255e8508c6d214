// The campaign's level generator and `tetherblade levels generate`: the same knobs and seed give
// the same file; the knobs move the layout the way their names say; every level file is small and
// none repeats the layout of the level before; bad command lines are refused.
#include "app/levels/LevelGenerator.h"
#include "app/levels/LevelsCommand.h"
#include "app/levels/TargetDifficulty.h"
#include "tests/engine/store/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Tests level generation at three depths: Generate called directly, the command that writes level
// files, and the campaign files in the source tree, which are read as they stand. Count and Length
// reduce a layout to one number, so that a knob's effect can be judged by totals over many seeds
// instead of by exact layouts. Files are compared as text, either whole or from the levelChunks
// key on, depending on whether the comments naming the level may take part.
int Count(const levels::Layout& l, const std::string& what) {
    int n = 0;
    for (const levels::Row& r : l.rows)
        for (const std::string& lane : r.lanes)
            n += lane == what ? 1 : 0;
    return n;
}

// A row's gap is its distance from the row before, so the sum is the position of the last row; a
// layout without rows gives 0.
int Length(const levels::Layout& l) {
    int z = 0;
    for (const levels::Row& r : l.rows)
        z += r.gap;
    return z;
}

TEST(LevelGenerator, SameKnobsAndSeedSameFileAnotherSeedAnotherLayout) {
    const levels::Knobs k = levels::KnobsFor(0.4);
    EXPECT_EQ(levels::LevelFileText(levels::Generate(40, k, 3), {}),
              levels::LevelFileText(levels::Generate(40, k, 3), {}));
    EXPECT_FALSE(levels::Generate(40, k, 3).rows == levels::Generate(40, k, 4).rows);
    // The level number feeds the layout as well as the seed does: levels 40 and 41 differ even
    // with the same knobs and seed.
    EXPECT_FALSE(levels::Generate(40, k, 3).rows == levels::Generate(41, k, 3).rows);
}

TEST(LevelGenerator, PiecesStandWhereTheAuthoredLevelsPutThem) {
    const std::set<std::string> pieces = {
        "",           "@Enemy",      "@EnemyStrong",  "@Diamond",       "@GateDamage",
        "@GateRange", "@GateIncome", "@GateDualShot", "@GateSpreadShot"};
    // Covers a difficulty below zero too; four difficulties with twenty seeds make 80 layouts.
    for (double d : {-0.25, 0.0, 0.5, 1.0})
        for (uint64_t seed = 0; seed < 20; ++seed) {
            levels::Knobs k = levels::KnobsFor(d);
            // Overrides the share KnobsFor chose, so that each difficulty is tried with none, half
            // and all: seed 6 gives 0, seed 7 gives 0.5 and seed 8 gives 1.
            k.strongShare = static_cast<double>(seed % 3) / 2.0;
            const levels::Layout l = levels::Generate(100, k, seed);
            ASSERT_FALSE(l.rows.empty());
            EXPECT_EQ(l.rows[0].gap, 0);
            // firstEnemy starts at -1 because 0 is a real position, that of the first row.
            int z = 0, firstEnemy = -1;
            for (const levels::Row& r : l.rows) {
                EXPECT_GE(r.gap, 0);
                z += r.gap;
                for (int lane = 0; lane < 3; ++lane) {
                    EXPECT_TRUE(pieces.count(r.lanes[lane])) << r.lanes[lane];
                    // Only strong enemies flank the runner's lane.
                    if (lane != 1) {
                        EXPECT_TRUE(r.lanes[lane].empty() || r.lanes[lane] == "@EnemyStrong");
                    }
                }
                if (firstEnemy < 0 && (r.lanes[1] == "@Enemy" || r.lanes[1] == "@EnemyStrong"))
                    firstEnemy = z;
            }
            // This also fails for a layout with no enemy in the middle lane, since firstEnemy is
            // then still -1. Enemies in the side lanes do not count towards it.
            EXPECT_GE(firstEnemy, 50) << "the first enemy leaves room for the first throws";
            // The notes are part of the text, so the limit has to hold with them included.
            EXPECT_LE(levels::LevelFileText(l, {"a note of a line", "and another"}).size(), 4096u);
        }
}

TEST(LevelGenerator, KnobsMoveTheLayoutAsNamed) {
    // Adds up a measure over the same 40 seeds for whichever knobs it is given. The checks compare
    // these sums because a single seed may go against the trend.
    auto total = [](levels::Knobs k, auto measure) {
        long sum = 0;
        for (uint64_t seed = 0; seed < 40; ++seed)
            sum += measure(levels::Generate(60, k, seed));
        return sum;
    };
    // Both sides start from the same knobs and are reset before each part, so only the knob under
    // test differs between them.
    levels::Knobs low = levels::KnobsFor(0.5), high = low;
    // More length: more enemies.
    low.length = 6;
    high.length = 16;
    EXPECT_LT(total(low, [](const levels::Layout& l) { return Count(l, "@Enemy"); }),
              total(high, [](const levels::Layout& l) { return Count(l, "@Enemy"); }));
    // More density: the same enemies in less distance.
    low = high = levels::KnobsFor(0.5);
    low.density = 0.0;
    high.density = 1.0;
    // Length shrinks as density grows, which is why this comparison points the other way from the
    // one before.
    EXPECT_GT(total(low, Length), total(high, Length));
    // More diamonds.
    low = high = levels::KnobsFor(0.5);
    low.diamondShare = 0.0;
    high.diamondShare = 1.0;
    EXPECT_LT(total(low, [](const levels::Layout& l) { return Count(l, "@Diamond"); }),
              total(high, [](const levels::Layout& l) { return Count(l, "@Diamond"); }));
    // Better gates: second blades instead of range and income pairs.
    low = high = levels::KnobsFor(0.5);
    low.gateQuality = 0.0;
    high.gateQuality = 1.0;
    // Quality trades one kind of gate for another, so it takes two checks: range gates become
    // fewer here, and dual shots become more below.
    EXPECT_GT(total(low, [](const levels::Layout& l) { return Count(l, "@GateRange"); }),
              total(high, [](const levels::Layout& l) { return Count(l, "@GateRange"); }));
    EXPECT_LT(total(low, [](const levels::Layout& l) { return Count(l, "@GateDualShot"); }),
              total(high, [](const levels::Layout& l) { return Count(l, "@GateDualShot"); }));
    // More strong enemies in the runner's lane (beside it they only ever flank a diamond).
    auto strongInLane = [](const levels::Layout& l) {
        // Count would add the side lanes as well, and the zero expected at a share of 0 is about
        // the middle lane alone.
        int n = 0;
        for (const levels::Row& r : l.rows)
            n += r.lanes[1] == "@EnemyStrong" ? 1 : 0;
        return n;
    };
    low = high = levels::KnobsFor(0.5);
    low.strongShare = 0.0;
    high.strongShare = 1.0;
    EXPECT_EQ(total(low, strongInLane), 0);
    // The ends of the range are exact, not trends: a share of 1 leaves no ordinary enemy in any
    // lane, just as 0 leaves no strong one in the runner's lane.
    EXPECT_EQ(total(high, [](const levels::Layout& l) { return Count(l, "@Enemy"); }), 0);
    EXPECT_GT(total(high, strongInLane), 0);
    // More lane changes: the damage gate switches sides more often.
    auto switches = [](const levels::Layout& l) {
        // Reads the side from what stands in the middle lane: -1 for the damage gate, 1 for the
        // income gate, 0 for anything else. Rows with 0 are passed over without forgetting the
        // last side, and the first gate is no switch. So -1, 0, 1, 1, -1 counts two.
        int n = 0, side = 0;
        for (const levels::Row& r : l.rows) {
            const int s = r.lanes[1] == "@GateDamage" ? -1 : r.lanes[1] == "@GateIncome" ? 1 : 0;
            if (s && side && s != side) ++n;
            if (s) side = s;
        }
        return n;
    };
    low = high = levels::KnobsFor(0.5);
    low.laneChanges = 0.0;
    high.laneChanges = 1.0;
    EXPECT_LT(total(low, switches), total(high, switches));
}

TEST(LevelGenerator, TheDesignedDifficultyRisesWithAHardFifthAndReliefAfter) {
    // 17 and 197 stand at the same place in the cycle of five, both two past a multiple of five,
    // so the comparison shows the long rise and not the bumps.
    EXPECT_LT(levels::TargetDifficulty(17), levels::TargetDifficulty(197));
    // Each multiple of five is a peak: level 20 must be harder than 19, and 21 easier than 19, not
    // merely easier than 20.
    for (int level = 20; level <= 200; level += 5) {
        EXPECT_GT(levels::TargetDifficulty(level), levels::TargetDifficulty(level - 1)) << level;
        // 200 is the last level, so it has no relief after it to check.
        if (level < 200) {
            EXPECT_LT(levels::TargetDifficulty(level + 1), levels::TargetDifficulty(level - 1)) << level;
        }
    }
}

TEST(LevelsCommand, WritesEveryLevelSmallAndNeverTheSameTwiceInARow) {
    engine::testing::TempDirectory dir;
    std::ostringstream out, err;
    ASSERT_EQ(
        RunLevels({"generate", "--from", "16", "--to", "40", "--seed", "9", "--out", dir / "out"}, out, err),
        0)
        << err.str();
    // Empty at first, so level 16 has nothing to repeat.
    std::string before;
    for (int level = 16; level <= 40; ++level) {
        const fs::path file = fs::path(dir / "out") / levels::LevelFileName(level);
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_LE(fs::file_size(file), 4096u);
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // The chunks, without the comments that name the level.
        const std::string chunks = text.str().substr(text.str().find("\"levelChunks\""));
        EXPECT_NE(chunks, before) << level;
        before = chunks;
    }
    // The same seed writes the same files.
    std::ostringstream out2, err2;
    // Writes into a second directory, so the comparison also shows that the output path leaves no
    // trace in the files.
    ASSERT_EQ(RunLevels({"generate", "--from", "16", "--to", "40", "--seed", "9", "--out", dir / "again"},
                        out2, err2),
              0);
    for (int level = 16; level <= 40; ++level) {
        std::ifstream a(fs::path(dir / "out") / levels::LevelFileName(level)),
            b(fs::path(dir / "again") / levels::LevelFileName(level));
        // Whole files are compared here, comments included, since both sides are the same level.
        std::stringstream ta, tb;
        ta << a.rdbuf();
        tb << b.rdbuf();
        EXPECT_EQ(ta.str(), tb.str());
    }
}

TEST(LevelsCommand, RefusesBadCommandLines) {
    // says is a piece of the expected message, enough to tell which check turned the command line
    // down.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Some rows break more than one rule and so fix which is reported first: "--from sixteen"
    // complains of the number, not of the absent --to, and "--colour red" of its value, while
    // "--colour 1" gets as far as the unknown name.
    const Case cases[] = {
        {{}, "say generate"},
        {{"generate", "--to", "20", "--seed", "1", "--out", "x"}, "--from and --to are needed"},
        {{"generate", "--from", "10", "--to", "20", "--seed", "1", "--out", "x"}, "levels 1-15 are authored"},
        {{"generate", "--from", "30", "--to", "20", "--seed", "1", "--out", "x"},
         "--to must not be below --from"},
        {{"generate", "--from", "16", "--to", "20", "--out", "x"}, "--seed is needed"},
        {{"generate", "--from", "16", "--to", "20", "--seed", "1"}, "--out DIR is needed"},
        {{"generate", "--from", "16", "--to", "20", "--seed", "1", "--out", "x", "--density", "2"},
         "within 0..1"},
        {{"generate", "--from", "16", "--to", "20", "--seed", "1", "--out", "x", "--length", "99"}, "1..28"},
        {{"generate", "--from", "16", "--to", "20", "--seed", "1", "--out", "x", "--strong-share", "-1"},
         "within 0..1"},
        {{"generate", "--from", "sixteen"}, "needs a number"},
        {{"generate", "--from"}, "needs a value"},
        {{"generate", "--colour", "red"}, "needs a number"},
        {{"generate", "--colour", "1"}, "unknown option --colour"},
    };
    for (const Case& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(RunLevels(c.args, out, err), 2) << c.says;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
}

// The shipped campaign: a file for every level 16-200, each at most 4 KB, none laid out as the one
// before it.
TEST(CampaignFiles, EveryLevelShipsSmallAndUnlikeTheOneBefore) {
    std::string before;
    for (int level = 16; level <= 200; ++level) {
        const fs::path file =
            fs::path(TB_SOURCE_DIR) / "assets/levels/campaign" / levels::LevelFileName(level);
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_LE(fs::file_size(file), 4096u) << file;
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // The position is asserted before it is used, so a file without the key is reported by
        // name instead of by an exception from substr.
        const size_t at = text.str().find("\"levelChunks\"");
        ASSERT_NE(at, std::string::npos) << file;
        // Only neighbours are compared; levels further apart may share a layout.
        EXPECT_NE(text.str().substr(at), before) << file;
        before = text.str().substr(at);
    }
}

} // namespace
