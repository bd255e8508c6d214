// The data validator: every scene with its includes, then every asset file no scene includes;
// one line per file and a non-zero exit when any is bad. The repository's own data validates.
#include "app/cli/Validate.h"
#include "tests/engine/store/TempDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

TEST(Validate, ReportsEveryFileAndFailsOnAnyBadOne) {
    engine::testing::TempDirectory dir;
    Write(dir / "assets/scenes/good.json", R"({"assets": [{"include": "assets/materials/ground.json"}],
        "objects": [{"name": "A", "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}}]}]})");
    Write(dir / "assets/scenes/bad.json", R"({"objects": [{"name": "A", "layer": "X"}]})");
    Write(dir / "assets/materials/ground.json", R"({"type": "Material", "name": "Ground"})");
    Write(dir / "assets/materials/loose.json",
          R"([{"type": "Material", "name": "Loose", "fields": {"colors": 5}}])");

    std::ostringstream out;
    EXPECT_EQ(RunValidate(dir / "assets", out), 1);
    EXPECT_EQ(out.str(), "assets/scenes/bad.json: /objects/0/layer: unknown layer \"X\"\n"
                         "ok assets/scenes/good.json\n"
                         "ok assets/materials/ground.json\n"
                         "assets/materials/loose.json: /0/fields/colors: expected an array, got 5\n");

    std::filesystem::remove(dir / "assets/scenes/bad.json");
    std::filesystem::remove(dir / "assets/materials/loose.json");
    std::ostringstream again;
    EXPECT_EQ(RunValidate(dir / "assets", again), 0) << again.str();
}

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
