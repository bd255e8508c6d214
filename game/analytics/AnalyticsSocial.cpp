/*
 * Reports activations to the social sink, with initialisation done on demand. ReportActivation
 * either sends "activate_app" directly or goes through InitializeService and OnInitialized, which
 * send "initialize" first.
 */
#include "game/analytics/AnalyticsSocial.h"

#include <nlohmann/json.hpp>

#include "engine/analytics/Analytics.h"
#include "engine/data/Codecs.h"
#include "engine/platform/Focus.h"

namespace Korvel {

void AnalyticsSocial::OnActivate() {
    Subscribe<&AnalyticsSocial::OnApplicationResumed>(engine::Focus::OnFocusGained());
}

void AnalyticsSocial::ReportActivation() {
    // The first report returns no sooner than both events are sent; later ones send just the
    // activation.
    if (initialized_) {
        engine::Analytics::Send(engine::Analytics::kSocial, "activate_app", nlohmann::json::array());
        return;
    }
    InitializeService();
}

// The service has nothing to wait for here, so its initialisation completes at once.
void AnalyticsSocial::InitializeService() {
    engine::Analytics::Send(engine::Analytics::kSocial, "initialize", nlohmann::json::array());
    OnInitialized();
}

void AnalyticsSocial::OnInitialized() {
    // Set here so that later reports skip initialisation.
    initialized_ = true;
    engine::Analytics::Send(engine::Analytics::kSocial, "activate_app", nlohmann::json::array());
}

TB_REGISTER_SINGLETON(AnalyticsSocial, 0)

} // namespace Korvel
