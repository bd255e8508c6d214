// A game scene built in code with the managers of the game flow in their authored order (state
// machine, storage, level manager with its hub and record, upgrades, analytics), over an empty
// memory store, with the debug log captured. Shared by the flow tests.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/store/MemoryStore.h"
#include "game/analytics/AnalyticsGA.h"
#include "game/analytics/AnalyticsManager.h"
#include "game/analytics/AnalyticsSocial.h"
#include "game/hub/GameMotor.h"
#include "game/hub/LevelManager.h"
#include "game/storage/GameSettingsManager.h"
#include "game/storage/InventoryManager.h"
#include "game/storage/PlayerStatsManager.h"
#include "game/storage/StorageEventsManager.h"
#include "game/upgrades/UpgradesManager.h"

namespace Korvel::testing {

class FlowScene {
public:
    engine::EngineScope scope;
    // withLevelManager false leaves the level manager out (its first frame starts a game).
    explicit FlowScene(bool withLevelManager = true) {
        engine::SetStore(&store);
        engine::Log::AddSink(&log);
        engine::Transform& managers = scene.CreateObject("Managers").transform();
        motor = scene.CreateObject("GameMotor", &managers).AddComponent<GameMotor>();
        stats = scene.CreateObject("PlayerStatsManager", &managers).AddComponent<PlayerStatsManager>();
        inventory = scene.CreateObject("InventoryManager", &managers).AddComponent<InventoryManager>();
        storageEvents =
            scene.CreateObject("StorageEventsManager", &managers).AddComponent<StorageEventsManager>();
        settings = scene.CreateObject("GameSettingsManager", &managers).AddComponent<GameSettingsManager>();
        if (withLevelManager) {
            levelManager = scene.CreateObject("LevelManager", &managers).AddComponent<LevelManager>();
        }
        upgrades = scene.CreateObject("UpgradesManager", &managers).AddComponent<UpgradesManager>();
        analytics = scene.CreateObject("AnalyticsManager", &managers).AddComponent<AnalyticsManager>();
        analyticsGA = scene.CreateObject("AnalyticsGA", &managers).AddComponent<AnalyticsGA>();
        analyticsSocial = scene.CreateObject("AnalyticsSocial", &managers).AddComponent<AnalyticsSocial>();
    }
    ~FlowScene() {
        scene.Clear();
        engine::Log::RemoveSink(&log);
    }
    FlowScene(const FlowScene&) = delete;
    FlowScene& operator=(const FlowScene&) = delete;

    // Creates and activates everything; the level manager's first frame is the next Frame().
    void Start() {
        scene.Start();
        if (levelManager) {
            controller = levelManager->controller;
            datas = levelManager->datas;
        }
    }
    void Frame() { scene.Frame(1.0 / 60.0); }

    // Log lines written from now on.
    void ClearLog() { log.lines.clear(); }
    const std::vector<std::string>& lines() const { return log.lines; }
    bool Logged(const std::string& line) const {
        return std::find(log.lines.begin(), log.lines.end(), line) != log.lines.end();
    }

    engine::MemoryStore store;
    engine::CaptureSink log;
    engine::Scene scene{"game"};
    GameMotor* motor = nullptr;
    PlayerStatsManager* stats = nullptr;
    InventoryManager* inventory = nullptr;
    StorageEventsManager* storageEvents = nullptr;
    GameSettingsManager* settings = nullptr;
    LevelManager* levelManager = nullptr;
    LevelController* controller = nullptr;
    LevelData* datas = nullptr;
    UpgradesManager* upgrades = nullptr;
    AnalyticsManager* analytics = nullptr;
    AnalyticsGA* analyticsGA = nullptr;
    AnalyticsSocial* analyticsSocial = nullptr;
};

} // namespace Korvel::testing
