/*
 * Installs a scene reader that swaps the levels path inside the game scene's text, in memory,
 * before parsing it. The reader looks at fixture_ on each load, so a path given to Use applies
 * from the next load on.
 */
#include "tests/support/LevelsFixture.h"

#include <utility>

#include "engine/data/SceneLoader.h"
#include "engine/scene/SceneLoading.h"
#include "tests/support/HeadlessRun.h"

namespace tests {

LevelsFixture::LevelsFixture(std::string fixture) : fixture_(std::move(fixture)) {
    engine::SceneManager::SetSceneReader(
        [this](const std::string& name, engine::Scene& scene, std::string& error) {
            engine::LoadResult result;
            if (name == "game" && !fixture_.empty()) {
                const std::string source = TB_SOURCE_DIR;
                std::string text = ReadAll(source + "/assets/scenes/game.json");
                const std::string levels = "assets/scenes/game/levels.json";
                const size_t at = text.find(levels);
                // Failing here keeps a test from quietly running on the authored levels once the
                // scene's text has changed.
                if (at == std::string::npos) {
                    error = "the game scene no longer names " + levels;
                    return false;
                }
                text.replace(at, levels.size(), fixture_);
                engine::LoadOptions options;
                options.assetRoot = source;
                result = engine::LoadSceneText(text, scene, "assets/scenes/game.json", options);
            } else {
                result = engine::LoadNamedScene(engine::SceneManager::assetRoot(), name, scene);
            }
            error = result.error;
            return result.ok;
        });
}

LevelsFixture::~LevelsFixture() {
    // The installed lambda holds this, so it has to be replaced before fixture_ goes away.
    engine::SceneManager::SetSceneReader(nullptr);
}

} // namespace tests
