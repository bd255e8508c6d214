// The tune's pieces: the target curve file, jobs that carry a layout and a run of games, and a
// small tune that gives the same levels twice for the same seed.
#include "app/balance/Curve.h"
#include "app/balance/Job.h"
#include "app/balance/TuneCommand.h"
#include "tests/engine/store/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, with no error. A caller that compares two
// files has to rule out emptiness first, or two missing files would pass as equal.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Curve, TheShippedCurveHasTheSawToothAndRoomForTheNovice) {
    std::map<int, balance::CurvePoint> curve;
    std::string error;
    ASSERT_TRUE(balance::ReadCurve(std::string(TB_SOURCE_DIR) + "/tools/campaign/curve.csv", curve, error))
        << error;
    // Asserted first because the loop looks levels up with at(), which throws for one that is
    // absent.
    ASSERT_EQ(curve.size(), 200u);
    // Starts at 16, the first level the tune accepts; the first pass also reads level 15 as its
    // predecessor.
    for (int level = 16; level <= 200; ++level) {
        const balance::CurvePoint& p = curve.at(level);
        EXPECT_LE(p.noviceAttempts, 6.0) << level;
        EXPECT_GE(p.expertWin, p.casualWin) << level;
        // Each fifth level is the low point of a tooth: casual players win level 20 less often
        // than 19, then win 21 more often than 19.
        if (level % 5 == 0) {
            EXPECT_EQ(p.kind, "hard");
            EXPECT_LT(p.casualWin, curve.at(level - 1).casualWin) << level;
            // Level 200 ends the curve, so there is no level 201 to compare with.
            if (level < 200) {
                EXPECT_GT(curve.at(level + 1).casualWin, curve.at(level - 1).casualWin) << level;
            }
        }
        // Upgrades never go down from level to level.
        EXPECT_GE(p.upgrades.damage, curve.at(level - 1).upgrades.damage);
    }
    // Levels 19 and 199 both sit just before a hard level, so comparing them shows the long trend
    // without the saw-tooth getting in the way.
    EXPECT_GT(curve.at(19).casualWin, curve.at(199).casualWin); // the slow rise
}

TEST(Curve, BadFilesAreRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"level,kind\n", ":1: expected the header"},
        {"level,kind,expert_win,casual_win,novice_attempts,damage,range,income\n16,normal,0.9,0.8,2\n",
         ":2: expected 8 columns"},
        {"level,kind,expert_win,casual_win,novice_attempts,damage,range,income\n16,normal,x,0.8,2,1,1,1\n",
         ":2: expected 8"},
        {"level,kind,expert_win,casual_win,novice_attempts,damage,range,income\n16,normal,1.5,0.8,2,1,1,1\n",
         ":2: a level"},
        {"level,kind,expert_win,casual_win,novice_attempts,damage,range,income\n16,normal,0.9,0.8,2,0,1,1\n",
         ":2: a level"},
    };
    engine::testing::TempDirectory dir;
    for (const Case& c : cases) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // ReadCurve opens it. Opening it again for the next case truncates the previous one.
        std::ofstream(dir / "curve.csv") << c.text;
        std::map<int, balance::CurvePoint> curve;
        std::string error;
        EXPECT_FALSE(balance::ReadCurve(dir / "curve.csv", curve, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::map<int, balance::CurvePoint> curve;
    std::string error;
    EXPECT_FALSE(balance::ReadCurve(dir / "missing.csv", curve, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(TuneJobs, ALayoutAndARunOfGamesSurviveTheJobLine) {
    balance::Job job;
    job.level = 33;
    job.games = 5;
    // The layout contains newlines and double quotes on purpose: both have to survive being packed
    // into a job line and come back unchanged.
    job.layout = "// a level\n{\"type\": \"LevelSpawnerData\"}\n";
    std::string error;
    const auto back = balance::ParseJobLine(balance::JobLine(job), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->games, 5);
    EXPECT_EQ(back->layout, job.layout);
    // JobLine still writes a job of 0 games; it is the parser that refuses it.
    job.games = 0;
    EXPECT_FALSE(balance::ParseJobLine(balance::JobLine(job), error));
}

// A game per policy and candidate: small, but the whole search, its files and its fresh sweep.
TEST(Tune, TheSameSeedGivesTheSameLevelsAndTheFiguresAreWritten) {
    engine::testing::TempDirectory dir;
    const std::string curve = std::string(TB_SOURCE_DIR) + "/tools/campaign/curve.csv";
    // Each run gets its own output directory but the same seed and two workers, so the comparison
    // below also covers results that arrive in a different order.
    auto tune = [&](const std::string& out) {
        std::ostringstream o, e;
        const int code = balance::RunTune({"--levels", "16-16", "--curve", curve, "--out", dir / out,
                                           "--seeds", "1", "--confirm-seeds", "1", "--check-seeds", "1",
                                           "--first-timer-seeds", "1", "-j", "2", "--seed", "4"},
                                          o, e);
        EXPECT_EQ(code, 0) << e.str();
        EXPECT_NE(o.str().find("fresh sweep: "), std::string::npos) << o.str();
    };
    tune("a");
    tune("b");
    for (const char* f : {"levels/level016.json", "tune.csv", "measured.csv"}) {
        // Emptiness is checked before equality, since Read gives the same empty text for two
        // missing files.
        EXPECT_FALSE(Read(dir / ("a/" + std::string(f))).empty()) << f;
        EXPECT_EQ(Read(dir / ("a/" + std::string(f))), Read(dir / ("b/" + std::string(f)))) << f;
    }
    const std::string level = Read(dir / "a/levels/level016.json");
    EXPECT_NE(level.find("// target (relief): expert "), std::string::npos) << level;
    EXPECT_NE(level.find("// fresh sweep (1 new seeds a policy from 1000001): expert "), std::string::npos)
        << level;
    EXPECT_NE(level.find("// first-timers (1 games each, no target): tapper "), std::string::npos) << level;
    // The leading comma and the closing newline pin these names as the last columns of the header,
    // in this order.
    EXPECT_NE(Read(dir / "a/measured.csv").find(",within,tapper,spammer,holder,late,rhythm,wild\n"),
              std::string::npos);

    // Measuring the files again on other seeds puts the new figures in their header, in place of
    // the old ones, and leaves the layout alone.
    std::ostringstream o, e;
    // The check rewrites the files of the first run in place, as --levels-out points at a/levels.
    // The earlier text is still held in level for the comparisons that follow.
    ASSERT_EQ(balance::RunTune({"--levels", "16-16", "--curve", curve, "--check-only", "--out", dir / "d",
                                "--levels-out", dir / "a/levels", "--check-seeds", "1", "--check-first-seed",
                                "2000001", "--first-timer-seeds", "1", "-j", "2"},
                               o, e),
              0)
        << e.str();
    const std::string again = Read(dir / "a/levels/level016.json");
    // Compares from the opening of the layout object to the end of the file, leaving out the
    // comment header, whose figures are expected to change.
    EXPECT_EQ(again.substr(again.find("{\"type\"")), level.substr(level.find("{\"type\"")));
    EXPECT_EQ(again.find("seeds a policy from 1000001"), std::string::npos) << again;
    EXPECT_NE(again.find("// fresh sweep (1 new seeds a policy from 2000001): expert "), std::string::npos)
        << again;
    // Equal first and last positions mean that the line is not repeated, so a second measurement
    // does not pile up figures.
    EXPECT_EQ(again.find("// first-timers"), again.rfind("// first-timers")) << again;
    // This also fails when the tuned line is lost, because npos is larger than any position.
    EXPECT_LT(again.find("// tuned ("), again.find("// fresh sweep")) << again;

    struct Refused {
        std::vector<std::string> args;
        const char* says;
    };
    // The limits are probed close by: 0 layouts, and 21 finalists where 20 is the most allowed. A
    // range that reaches below level 16 is refused whole, even though 16-20 alone is accepted.
    const Refused refused[] = {
        {{"--levels", "10-20"}, "levels 1-15 are authored"},
        {{"--levels", "16-20", "--check-first-seed", "100001"},
         "--check-first-seed takes a seed from 200001"},
        {{"--levels", "16-20", "--layouts", "0"}, "--layouts needs a positive number"},
        {{"--levels", "16-20", "--finalists", "21"}, "--finalists takes 1 to 20"},
    };
    for (const Refused& r : refused) {
        std::vector<std::string> args = r.args;
        // A valid curve and output directory are added to each case, so the refusal comes from the
        // case's own arguments. The literals are spelled as std::string because the braced list
        // must deduce a single element type.
        for (const std::string& a : {std::string("--curve"), curve, std::string("--out"), dir / "c"})
            args.push_back(a);
        std::ostringstream ro, re;
        EXPECT_EQ(balance::RunTune(args, ro, re), 2) << r.says;
        EXPECT_NE(re.str().find(r.says), std::string::npos) << re.str();
    }
}

// A tune of some levels of a range (--only) writes those alone and never picks the layout a
// neighbour left untouched already has.
TEST(Tune, OnlyTheNamedLevelsAreTunedAndNoneTakesAnUntouchedNeighboursLayout) {
    engine::testing::TempDirectory dir;
    const std::string curve = std::string(TB_SOURCE_DIR) + "/tools/campaign/curve.csv";
    const fs::path levels = dir / "levels";
    fs::create_directories(levels);
    // A stub is enough for level 16: it stands as the untouched neighbour, and its exact text is
    // compared after the tune.
    std::ofstream(levels / "level016.json") << "// level 16\n{\"levelChunks\": [16]}\n";
    // Both calls share the levels directory and the seed and differ just in --out, so the second
    // sees whatever level files are there by then.
    auto tune = [&](const std::string& out) {
        std::ostringstream o, e;
        EXPECT_EQ(balance::RunTune({"--levels",
                                    "16-18",
                                    "--only",
                                    "17",
                                    "--curve",
                                    curve,
                                    "--out",
                                    dir / out,
                                    "--levels-out",
                                    levels.string(),
                                    "--seeds",
                                    "1",
                                    "--confirm-seeds",
                                    "1",
                                    "--check-seeds",
                                    "1",
                                    "--first-timer-seeds",
                                    "0",
                                    "-j",
                                    "2",
                                    "--seed",
                                    "4"},
                                   o, e),
                  0)
            << e.str();
        const std::string text = Read(levels / "level017.json");
        // Returns the text from the chunk list to the end of the file, closing braces included.
        // That drops the header and level name, and lets the result complete the hand-written
        // level 18 below.
        return text.substr(text.find("\"levelChunks\""));
    };
    const std::string first = tune("a");
    EXPECT_EQ(Read(levels / "level016.json"), "// level 16\n{\"levelChunks\": [16]}\n");
    // Level 18 is inside the range but not named by --only, so no file may appear for it.
    EXPECT_FALSE(fs::exists(levels / "level018.json"));
    EXPECT_EQ(Read(dir / "a/tune.csv").find("\n16,"), std::string::npos);
    // The same search again, with its first choice already level 18's layout.
    std::ofstream(levels / "level018.json")
        << "// level 18\n{\"type\": \"LevelSpawnerData\", \"name\": \"Level018\", "
        << "\"fields\": {\"laneDistance\": 2, \"walkLength\": 0, " << first;
    // With the same seed the search would settle on the same layout again; level 18 now holds it,
    // so level 17 has to end up with another.
    EXPECT_NE(tune("b"), first);

    std::ostringstream o, e;
    // One entry that is not a number refuses the whole list, even beside a valid 17.
    EXPECT_EQ(
        balance::RunTune({"--levels", "16-18", "--only", "17,x", "--curve", curve, "--out", dir / "c"}, o, e),
        2);
    EXPECT_NE(e.str().find("--only takes levels"), std::string::npos) << e.str();
}

} // namespace
