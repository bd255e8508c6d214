// The game scene run headless the way the frame benchmarks play it: the longest level (level 15)
// with its gauntlet, the runner holding four blades (the dual and the spread shot) and throwing
// them again and again so that they are in flight most of the time. The level's content can be
// multiplied: the layout's rows are repeated (a level k times as long) and the gauntlet gets k times
// its groups, so that the scene holds k times the level's objects while the first seconds of the
// run, which the benchmarks play, stay the same.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiSystem.h"
#include "game/hub/GameMotor.h"
#include "game/hub/LevelManager.h"
#include "game/level/EndLevelEnemyManager.h"
#include "game/level/LevelSpawner.h"
#include "game/player/PlayerController.h"
#include "game/player/ProjectileThrower.h"
#include "game/storage/StorageKeys.h"

namespace engine_bench {

inline const std::string kSource = TB_SOURCE_DIR;
constexpr int kLevel = 15;

// Counts the debug lines without keeping them, so the counting itself allocates nothing.
class CountingSink : public engine::LogSink {
public:
    void Write(std::string_view) override { ++lines; }
    long long lines = 0;
};

inline void MultiplyContent(engine::Scene& scene, int copies) {
    if (copies <= 1) return;
    if (auto* spawner = scene.FindComponent<Korvel::LevelSpawner>(true))
        for (Korvel::LevelSpawnerData* layout : spawner->levels) {
            if (!layout) continue;
            const std::vector<Korvel::LevelChunk> rows = layout->levelChunks;
            for (int m = 1; m < copies; ++m)
                layout->levelChunks.insert(layout->levelChunks.end(), rows.begin(), rows.end());
        }
    if (auto* gauntlet = scene.FindComponent<Korvel::EndLevelEnemyManager>(true))
        gauntlet->enemyChunkCount *= copies;
}

struct GameSession {
    engine::MemoryStore store;
    engine::Scene scene{"game"};
    CountingSink log;
    Korvel::PlayerController* runner = nullptr;
    Korvel::ProjectileThrower* thrower = nullptr;
    bool down = false;
    int frame = 0;

    explicit GameSession(int contentCopies = 1) {
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Random::Seed(7);
        engine::SetStore(&store);
        engine::Log::AddSink(&log);
        store.SetInt(Korvel::StorageKeys::kMaxFinishedLevel, kLevel - 1);
        store.SetInt(Korvel::StorageKeys::kDamageLevel, 40); // the blades cut through, the run goes on
        const engine::LoadResult loaded =
            engine::LoadSceneFile(kSource + "/assets/scenes/game.json", scene, "assets/scenes/game.json");
        if (!loaded.ok) return;
        MultiplyContent(scene, contentCopies);
        // The interface answers the input's question as in the game: is the finger over it?
        engine::Input::SetUiHitTest([this](engine::Vec2 point) {
            return scene.System<engine::ui::UiSystem>().PointerHitTest(scene, point) != nullptr;
        });
        scene.Start();
        Frame(false); // the level manager prepares and starts the first game
        runner = Korvel::PlayerController::Instance();
        thrower = runner ? runner->projectileThrower : nullptr;
        Frame(true); // the first press starts the run
        Frame(false);
        if (thrower) {
            thrower->AddDualShot();
            thrower->AddSpreadShot();
        }
        while (frame < 60)
            Step(); // the level's first second
    }
    ~GameSession() {
        scene.Clear();
        engine::Log::RemoveSink(&log);
        engine::SetStore(nullptr);
        engine::Input::Reset();
    }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    bool ok() const { return thrower && thrower->objectsToThrow.size() == 4; }
    bool playing() const {
        const Korvel::GameMotor* motor = Korvel::GameMotor::Instance();
        return motor && motor->IsPlaying();
    }

    void Frame(bool fingerDown) {
        engine::Input::BeginFrame();
        if (fingerDown && !down) engine::Input::PointerDown(400.0f, 600.0f);
        if (!fingerDown && down) engine::Input::PointerUp();
        down = fingerDown;
        scene.Frame(1.0 / 60.0);
        ++frame;
    }

    // Aims for a few frames whenever the blades are back, then lets go: the blades spend the two
    // seconds out and the two seconds back in flight.
    void Step() {
        const bool idle = thrower->CurrentState == &thrower->IdleState;
        const bool aiming = thrower->CurrentState == &thrower->ThrowState;
        Frame(idle || (aiming && down && ++aimFrames_ < 10));
        if (!aiming) aimFrames_ = 0;
    }

private:
    int aimFrames_ = 0;
};

} // namespace engine_bench
