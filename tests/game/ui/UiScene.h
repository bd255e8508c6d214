// The game's authored interface (assets/scenes/game/ui.json) loaded into a scene beside the flow
// managers it talks to ("/Managers/...", "/Player" as in the game scene, and the gauntlet's origin
// "/Level/Finish/Gauntlet" 100 units ahead), over an empty memory
// store with the debug log captured and a portrait phone screen. Controls are tapped the way the
// headless runner's "press T.OP" does.
#pragma once

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/EngineScope.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/platform/Focus.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiHooks.h"
#include "engine/ui/View.h"
#include "game/hub/GameMotor.h"
#include "game/hub/LevelManager.h"

namespace Korvel::testing {

class UiScene {
public:
    engine::EngineScope scope;
    UiScene() {
        engine::Input::SetScreenSize({1080.0f, 1920.0f});
        engine::SetStore(&store);
        engine::Log::AddSink(&log);
    }
    ~UiScene() {
        scene.Clear();
        engine::Log::RemoveSink(&log);
    }
    UiScene(const UiScene&) = delete;
    UiScene& operator=(const UiScene&) = delete;

    // Loads and starts the scene; the level manager starts the first game on the next frame.
    void Load() {
        std::ifstream in(std::string(TB_SOURCE_DIR) + "/assets/scenes/game/ui.json");
        std::stringstream ui;
        ui << in.rdbuf();
        const std::string text = R"({"objects": [
            {"name": "Managers", "components": [], "children": [
            {"name": "GameMotor", "components": [{"type": "GameMotor"}]},
            {"name": "PlayerStatsManager", "components": [{"type": "PlayerStatsManager"}]},
            {"name": "InventoryManager", "components": [{"type": "InventoryManager"}]},
            {"name": "StorageEventsManager", "components": [{"type": "StorageEventsManager"}]},
            {"name": "GameSettingsManager", "components": [{"type": "GameSettingsManager"}]},
            {"name": "LevelManager", "components": [{"type": "LevelManager"}]},
            {"name": "UpgradesManager", "components": [{"type": "UpgradesManager"}]},
            {"name": "AnalyticsManager", "components": [{"type": "AnalyticsManager"}]},
            {"name": "AudioManager", "components": [{"type": "AudioManager"}]}]},
        {"name": "Player", "children": [{"name": "Thrower", "components": [{"type": "ProjectileThrower"}]}]},
        {"name": "Level", "children": [{"name": "Finish", "children": [{"name": "Gauntlet", "position": [0, 0, 100]}]}]},
)" + ui.str() + "]}";
        const engine::LoadResult result = engine::LoadSceneText(text, scene, "ui-test");
        ASSERT_TRUE(result.ok) << result.error;
        scene.Start();
        motor = GameMotor::Instance();
        level = LevelManager::Instance();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Frame(1.0 / 60.0);
    }
    // Taps the control bound to type.op; false (with the reason in the test output) when none is usable.
    bool Press(const std::string& type, const std::string& op) {
        std::string error;
        const bool ok = engine::ui::PressBoundOperation(scene, type, op, error);
        if (!ok) ADD_FAILURE() << type << "." << op << ": " << error;
        return ok;
    }
    template <class T> T* Get(const std::string& path) {
        engine::Object* o = scene.Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool Active(const std::string& path) {
        engine::Object* o = scene.Find(path);
        return o && o->activeInScene();
    }
    std::vector<std::string> VisibleViewNames() {
        std::vector<std::string> names;
        for (engine::ui::View* v : engine::ui::View::VisibleViews(scene))
            names.push_back(v->viewName);
        return names;
    }
    bool Logged(const std::string& line) const {
        return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end();
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(log.lines.begin(), log.lines.end(), line));
    }
    GameState state() const { return motor->gameState; }
    int levelNumber() const { return level->datas->nLevelNumber; }

    engine::MemoryStore store;
    engine::CaptureSink log;
    engine::Scene scene{"game"};
    GameMotor* motor = nullptr;
    LevelManager* level = nullptr;
};

} // namespace Korvel::testing
