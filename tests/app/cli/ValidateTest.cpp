// The data validator: every scene with its includes, then every asset file no scene includes;
// one line per file and a non-zero exit when any is bad; every picture and sound decoded. The
// repository's own data validates.
#include "app/cli/Validate.h"
#include "tests/engine/store/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {

void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Validate, ReportsEveryFileAndFailsOnAnyBadOne) {
    engine::testing::TempDirectory dir;
    // Two valid files and two broken ones: a scene with an unknown layer and a material, included
    // by no scene, whose colors field is a number.
    Write(dir / "assets/scenes/good.json", R"({"assets": [{"include": "assets/materials/ground.json"}],
        "objects": [{"name": "A", "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]}]})");
    Write(dir / "assets/scenes/bad.json", R"({"objects": [{"name": "A", "layer": "X"}]})");
    Write(dir / "assets/materials/ground.json", R"({"type": "Material", "name": "Ground"})");
    Write(dir / "assets/materials/loose.json",
          R"([{"type": "Material", "name": "Loose", "fields": {"colors": 5}}])");

    std::ostringstream out;
    EXPECT_EQ(RunValidate(dir / "assets", out), 1);
    // Scenes come first, with bad.json ahead of good.json, and one broken file doesn't stop the
    // rest from being checked. An error gives the place inside the JSON: /objects/0/layer is the
    // layer of the first object.
    EXPECT_EQ(out.str(), "assets/scenes/bad.json: /objects/0/layer: unknown layer \"X\"\n"
                         "ok assets/scenes/good.json\n"
                         "ok assets/materials/ground.json\n"
                         "assets/materials/loose.json: /0/fields/colors: expected an array, got 5\n");

    // With both broken files gone the same directory must pass, so the earlier exit code came from
    // them alone.
    std::filesystem::remove(dir / "assets/scenes/bad.json");
    std::filesystem::remove(dir / "assets/materials/loose.json");
    std::ostringstream again;
    EXPECT_EQ(RunValidate(dir / "assets", again), 0) << again.str();
}

// Every picture and sound is decoded: a damaged one fails with what is wrong, a good one passes.
TEST(Validate, DecodesEveryPictureAndSound) {
    std::string png;
    {
        std::ifstream in(std::string(TB_SOURCE_DIR) + "/assets/sprites/ui_play.png", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        png = s.str();
    }
    std::mt19937 random(5);
    std::string noise(2048, '\0');
    for (char& c : noise)
        c = static_cast<char>(random() & 0xff);
    // 44-byte header of a mono 16-bit PCM WAV file at 8000 Hz, then two samples.
    const std::string wav = std::string("RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0"
                                        "\x80\x3e\0\0\x02\0\x10\0data\x04\0\0\0\0\0\xff\x7f",
                                        48);
    const struct {
        const char* file;
        std::string bytes;
        const char* line; // validate's line for the file
    } cases[] = {
        {"sprites/good.png", png, "ok assets/sprites/good.png"},
        {"sprites/noise.png", noise,
         "assets/sprites/noise.png: not a picture that can be read (unknown image type)"},
        {"sprites/cut.png", png.substr(0, png.size() / 2),
         "assets/sprites/cut.png: not a picture that can be read (outofdata)"},
        {"sprites/empty.png", "",
         "assets/sprites/empty.png: not a picture that can be read (unknown image type)"},
        {"sprites/huge.png", png.substr(0, 16) + std::string("\0\0\x10\0\0\0\x08\0", 8) + png.substr(24),
         "assets/sprites/huge.png: 4096 x 2048 pixels, larger than the sprite atlas (2048 x 2048)"},
        {"audio/good.wav", wav, "ok assets/audio/good.wav"},
        {"audio/noise.wav", noise, "assets/audio/noise.wav: not a sound that can be played (not a WAV file)"},
        {"audio/cut.wav", wav.substr(0, 46),
         "assets/audio/cut.wav: not a sound that can be played (truncated chunk)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        engine::testing::TempDirectory dir;
        Write(dir / "assets/scenes/empty.json", "{}");
        Write(dir / ("assets/" + std::string(c.file)), c.bytes);
        std::ostringstream out;
        const bool good = std::string(c.line).rfind("ok ", 0) == 0;
        EXPECT_EQ(RunValidate(dir / "assets", out), good ? 0 : 1);
        EXPECT_EQ(out.str(), "ok assets/scenes/empty.json\n" + std::string(c.line) + "\n");
    }
}

// Runs on the real assets under the source directory; on failure the printed report names the file
// at fault.
TEST(Validate, RepositoryAssetsAreValid) {
    std::ostringstream out;
    EXPECT_EQ(RunValidate(std::string(TB_SOURCE_DIR) + "/assets", out), 0) << out.str();
}

// The campaign's generated levels name the game scene's templates: they are read into the game
// scene, as the game reads them, and a bad one is reported with its file.
TEST(Validate, CampaignLevelsAreReadIntoTheGameScene) {
    engine::testing::TempDirectory dir;
    Write(dir / "assets/scenes/game.json", R"({"templates": [{"name": "Enemy"}]})");
    Write(
        dir / "assets/levels/campaign/level016.json",
        R"({"type": "LevelSpawnerData", "name": "Level016", "fields": {"levelChunks": [{"obstacleChunks": [null, "@Enemy", null]}]}})");
    Write(
        dir / "assets/levels/campaign/level017.json",
        R"({"type": "LevelSpawnerData", "name": "Level017", "fields": {"levelChunks": [{"obstacleChunks": ["@Gone"]}]}})");
    std::ostringstream out;
    EXPECT_EQ(RunValidate(dir / "assets", out), 1);
    EXPECT_NE(out.str().find("ok assets/levels/campaign/level016.json\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("assets/levels/campaign/level017.json: "), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("ok assets/levels/campaign/level017.json"), std::string::npos) << out.str();
}

} // namespace
