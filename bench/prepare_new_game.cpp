// Preparing a new game on the game scene, headless: GameMotor::PrepareNewGame clears the last
// level, picks and applies a theme, spawns the longest level (level 15) and builds its gauntlet.
// Each iteration leaves the game first (outside the timing) so that the prepare does its full work,
// and runs one frame after it so that the old level's deferred destruction is not piled up.
#include <benchmark/benchmark.h>
#include <string>

#include "engine/EngineScope.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/store/MemoryStore.h"
#include "game/hub/GameMotor.h"
#include "game/hub/LevelManager.h"
#include "game/storage/StorageKeys.h"

namespace {

const std::string kSource = TB_SOURCE_DIR;
constexpr int kLevel = 15;

void BM_PrepareNewGameLevel15(benchmark::State& state) {
    engine::MemoryStore store;
    engine::EngineScope scope; // ends before the store it points at
    engine::Random::Seed(7);
    engine::SetStore(&store);
    store.SetInt(Korvel::StorageKeys::kMaxFinishedLevel, kLevel - 1);
    {
        engine::Scene scene{"game"};
        const engine::LoadResult loaded =
            engine::LoadSceneFile(kSource + "/assets/scenes/game.json", scene, "assets/scenes/game.json");
        if (!loaded.ok) {
            state.SkipWithError(loaded.error.c_str());
            engine::SetStore(nullptr);
            return;
        }
        scene.Start();
        scene.Frame(1.0 / 60.0); // the first game is prepared and started
        Korvel::GameMotor* motor = Korvel::GameMotor::Instance();
        Korvel::LevelManager* levels = Korvel::LevelManager::Instance();
        int spawned = 0;
        for (auto _ : state) {
            state.PauseTiming();
            motor->ExitGame(false);
            scene.Frame(1.0 / 60.0);
            state.ResumeTiming();
            motor->PrepareNewGame(false);
            state.PauseTiming();
            spawned = levels->trLevelEnvironmentHolder ? levels->trLevelEnvironmentHolder->childCount() : 0;
            scene.Frame(1.0 / 60.0); // the cleared level is destroyed at the end of this frame
            state.ResumeTiming();
        }
        state.counters["level"] = static_cast<double>(levels->CurrentBuildLevel());
        state.counters["level_objects"] = static_cast<double>(spawned); // obstacles and gauntlet groups
        scene.Clear();
    }
    engine::SetStore(nullptr);
}
BENCHMARK(BM_PrepareNewGameLevel15)->Unit(benchmark::kMillisecond);

} // namespace
