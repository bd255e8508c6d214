/*
 * Turns level events into messages for engine::Analytics: each level handler writes its log line
 * and hands a status word to SendProgression, which adds the level number. SubscribeToLevel runs
 * at activation and again on the first frame, because the hub may not be live at the earlier call.
 */
#include "game/analytics/AnalyticsGA.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"
#include "engine/data/Codecs.h"
#include "engine/platform/Focus.h"
#include "game/core/LevelOutcome.h"
#include "game/core/RunRecord.h"

namespace Korvel {

void AnalyticsGA::OnCreate() {
    Initialize();
}

void AnalyticsGA::OnActivate() {
    Subscribe<&AnalyticsGA::OnApplicationResumed>(engine::Focus::OnFocusGained());
    SubscribeToLevel();
}

void AnalyticsGA::OnFirstFrame() {
    SubscribeToLevel();
}

void AnalyticsGA::SubscribeToLevel() {
    LevelOutcome* hub = LevelOutcome::Current();
    // Testing one event is enough because the three are subscribed together. This lets the first
    // frame repeat the call without doubling the handlers.
    if (!hub || SubscribedTo(hub->OnFirstTouchOccured)) return;
    Subscribe<&AnalyticsGA::OnFirstTouch>(hub->OnFirstTouchOccured);
    Subscribe<&AnalyticsGA::OnLevelFailed>(hub->OnLevelFailed);
    Subscribe<&AnalyticsGA::OnLevelCompleted>(hub->OnLevelCompleted);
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
    const RunRecord* record = RunRecord::Current();
    // Without a live run record the level goes out as 0. The number is sent as text, so completing
    // level 7 sends ["complete", "7"].
    const int level = record ? record->GetCurrentLevel() : 0;
    engine::Analytics::Send(engine::Analytics::kGameAnalytics, "progression",
                            nlohmann::json::array({status, std::to_string(level)}));
}

TB_REGISTER_SINGLETON(AnalyticsGA, 0)

} // namespace Korvel
