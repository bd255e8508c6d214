// Authored numbers that size or place something (the level layouts, the counts of pools, ropes,
// particles and the finish's enemy groups) are bounded: a copy of the shipped assets with one value
// out of its bounds fails `validate` with the loader's message, and the game refuses it the same
// way (exit 1 with that message) instead of building a level it cannot hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/cli/Validate.h"
#include "app/headless/HeadlessRunner.h"
#include "tests/engine/store/TempDirectory.h"
#include "tests/support/AssetsAt.h"
#include "tests/support/HeadlessRun.h"

namespace {

using tests::AssetsAt;
using tests::ReadAll;

namespace fs = std::filesystem;

// Copies the shipped assets once per table row, swaps one authored value for an out-of-bounds one,
// and checks that the validator and the headless game both reject it with the same message. Each
// row gives the file, the text to find, its replacement and the expected message. The edit is made
// in a fresh temporary tree, so no row sees another's damage. The validator is handed that tree
// directly, while the game finds it through AssetsAt, which must stay alive until the run returns.
// The search texts follow the exact spelling of the shipped files, so retuning or reformatting
// those assets also means updating the table.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

struct BoundsCase {
    const char* name;
    const char* file; // below assets/
    const char* from; // its first occurrence is replaced
    // An owned string, unlike its neighbours, because two rows build it with Repeat; a pointer
    // into that temporary would dangle.
    std::string to;
    const char* message; // the start of the loader's message
};

// Rows for level files give only the rest of the path, such as walkLength. The prefix names
// level01, so a row for another level file would need its own.
const std::string kLevel = "assets/levels/level01.json: /fields/";

TEST(LayoutBounds, OutOfBoundsValuesFailValidateAndTheGameWithOneMessage) {
    // Ends in a comma so that copies can be put straight after the opening bracket, before the
    // entries already there. 1000 copies plus the shipped entries exceed the limit of 1000.
    const std::string row = R"({"obstacleChunks": [null, "@Diamond", null], "extraSpace": 0}, )";
    // The closing brace after "extraSpace": 10 keeps the search from matching a longer number such
    // as 100. For the lanes, 16 nulls and the last one make 17, one over the limit. Messages show
    // the parsed number, not the authored spelling: -1e9 is reported as -1000000000.0.
    const BoundsCase cases[] = {
        {"gap far behind", "levels/level01.json", R"("extraSpace": 10})", R"("extraSpace": -1000})",
         "levelChunks/1/extraSpace: expected a number from 0 to 1000, got -1000"},
        {"gap just below zero", "levels/level01.json", R"("extraSpace": 10})", R"("extraSpace": -0.5})",
         "levelChunks/1/extraSpace: expected a number from 0 to 1000, got -0.5"},
        {"gap past a float's reach", "levels/level01.json", R"("extraSpace": 10})", R"("extraSpace": 1e38})",
         "levelChunks/1/extraSpace: expected a number from 0 to 1000, got 1e+38"},
        {"gap of a billion", "levels/level01.json", R"("extraSpace": 10})", R"("extraSpace": 1000000000})",
         "levelChunks/1/extraSpace: expected a number from 0 to 1000, got 1000000000"},
        {"huge walk", "levels/level01.json", R"("walkLength": 0)", R"("walkLength": 1e30)",
         "walkLength: expected a number from 0 to 1000, got 1e+30"},
        {"negative walk", "levels/level01.json", R"("walkLength": 0)", R"("walkLength": -1e9)",
         "walkLength: expected a number from 0 to 1000, got -1000000000.0"},
        {"negative lane distance", "levels/level01.json", R"("laneDistance": 2)", R"("laneDistance": -2)",
         "laneDistance: expected a number from 0 to 100, got -2"},
        {"too many rows", "levels/level01.json", R"("levelChunks": [)",
         "\"levelChunks\": [" + Repeat(row, 1000), "levelChunks: expected at most 1000 entries, got "},
        {"too many lanes", "levels/level01.json", R"([null, "@Enemy", null])",
         "[" + Repeat("null, ", 16) + "null]",
         "levelChunks/0/obstacleChunks: expected at most 16 entries, got 17"},
        {"start far ahead", "scenes/game/level.json", R"("startPosition": [0, 0, 30])",
         R"("startPosition": [0, 0, 1e9])", "startPosition/2: expected a number from -10000 to 10000, got "},
        {"pool of millions", "scenes/game/level.json", R"("nCount": 4)", R"("nCount": 5000000)",
         "nCount: expected an integer from 0 to 1000, got 5000000"},
        {"finish groups by the thousand", "scenes/game/level.json", R"("enemyChunkCount": 3)",
         R"("enemyChunkCount": 2000)", "enemyChunkCount: expected an integer from 0 to 100, got 2000"},
        {"rope of millions", "scenes/game/blade.json", R"("particleCount": 12)",
         R"("particleCount": 2000000)", "particleCount: expected an integer from 0 to 1000, got 2000000"},
        {"burst of millions", "scenes/game/player.json", R"("burstCount": 20)", R"("burstCount": 2000000000)",
         "burstCount: expected an integer from 0 to 10000, got 2000000000"},
        {"rate past an integer", "scenes/game/blade.json", R"("rate": 40)", R"("rate": 1e30)",
         "rate: expected a number from 0 to 10000, got 1e+30"},
    };
    const std::string source = std::string(TB_SOURCE_DIR) + "/assets";
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::TempDirectory dir;
        fs::copy(source, dir / "assets", fs::copy_options::recursive);
        const std::string path = dir / ("assets/" + std::string(c.file));
        std::string text = ReadAll(path);
        const size_t at = text.find(c.from);
        // Without a match the copy would stay valid and the row would test nothing. ASSERT leaves
        // the whole test, so later rows do not run either.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the validator opens it.
        std::ofstream(path, std::ios::binary) << text;

        // rfind from position 0 is a prefix test. For scene files only the file name is expected
        // here, since their rows do not give the full path to the value; the message itself is
        // checked separately.
        const std::string expected = std::string(c.file).rfind("levels/", 0) == 0
                                         ? kLevel + c.message
                                         : "assets/" + std::string(c.file) + ": ";
        std::ostringstream out;
        EXPECT_EQ(RunValidate(dir / "assets", out), 1);
        EXPECT_NE(out.str().find(expected), std::string::npos) << out.str();
        EXPECT_NE(out.str().find(c.message), std::string::npos) << out.str();

        const AssetsAt assets(dir.path());
        std::ostringstream err;
        // The data directory lies in the temporary tree, so the run stays away from the user's own
        // store.
        EXPECT_EQ(RunHeadless({"--headless", "--frames", "300", "--data-dir", dir / "data"}, err), 1);
        EXPECT_NE(err.str().find(expected), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

} // namespace
