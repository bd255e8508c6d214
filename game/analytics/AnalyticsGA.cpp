#include "game/analytics/AnalyticsGA.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"
#include "engine/data/Codecs.h"
#include "engine/platform/Focus.h"
#include "game/core/LevelManager.h"

namespace Korvel {

AnalyticsGA::~AnalyticsGA() {
    engine::Focus::OnFocusGained().UnsubscribeAll(this);
}

void AnalyticsGA::OnCreate() {
    Initialize();
}

void AnalyticsGA::OnActivate() {
    engine::Focus::OnFocusGained().Subscribe<&AnalyticsGA::OnApplicationResumed>(this);
    SubscribeToLevel();
}

void AnalyticsGA::OnFirstFrame() {
    SubscribeToLevel();
}

void AnalyticsGA::SubscribeToLevel() {
    if (subscribedController_) return;
    LevelManager* manager = LevelManager::Instance();
    if (!manager || !manager->controller) return;
    subscribedController_ = manager->controller;
    subscribedController_->OnFirstTouchOccured.Subscribe<&AnalyticsGA::OnFirstTouch>(this);
    subscribedController_->OnLevelFailed.Subscribe<&AnalyticsGA::OnLevelFailed>(this);
    subscribedController_->OnLevelCompleted.Subscribe<&AnalyticsGA::OnLevelCompleted>(this);
}

void AnalyticsGA::OnDeactivate() {
    engine::Focus::OnFocusGained().Unsubscribe<&AnalyticsGA::OnApplicationResumed>(this);
    if (!subscribedController_) return;
    subscribedController_->OnFirstTouchOccured.Unsubscribe<&AnalyticsGA::OnFirstTouch>(this);
    subscribedController_->OnLevelFailed.Unsubscribe<&AnalyticsGA::OnLevelFailed>(this);
    subscribedController_->OnLevelCompleted.Unsubscribe<&AnalyticsGA::OnLevelCompleted>(this);
    subscribedController_ = nullptr;
}

void AnalyticsGA::Initialize() {
    engine::Analytics::Send(engine::Analytics::kGameAnalytics, "initialize", nlohmann::json::array());
}

void AnalyticsGA::OnApplicationResumed() {
    Initialize();
}

void AnalyticsGA::OnFirstTouch() {
    engine::Log::Write("<color='blue'>GA -> OnStartGame</color>");
    SendProgression("start");
}

void AnalyticsGA::OnLevelFailed() {
    engine::Log::Write("<color='orange'>GA -> OnLevelFailed</color>");
    SendProgression("fail");
}

void AnalyticsGA::OnLevelCompleted() {
    engine::Log::Write("<color='green'>GA -> OnLevelCompleted</color>");
    SendProgression("complete");
}

void AnalyticsGA::SendProgression(const char* status) {
    LevelManager* manager = LevelManager::Instance();
    const int level = manager && manager->datas ? manager->datas->nLevelNumber : 0;
    engine::Analytics::Send(engine::Analytics::kGameAnalytics, "progression",
                            nlohmann::json::array({status, std::to_string(level)}));
}

TB_REGISTER_SINGLETON(AnalyticsGA, 0)

} // namespace Korvel
