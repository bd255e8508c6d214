// The web page's telemetry client, the game's half, kept small because every page downloads it: it
// sees every analytics event (as the analytics log's observer, so the log and the trace are
// untouched) and the hits of the funnel (app/telemetry/funnel/PlayFunnel.h), and hands each, with
// the seconds since the page started, to the page's half, web/telemetry.js, which reads the funnel's
// other steps off the log lines and the store, keeps the queue in localStorage and sends it to the
// collector (one the page's address names only when it is on this machine or the page's host).
// That script is fetched only once this client is made, that is when the page has a collector
// (?telemetry=URL, ?telemetry-ask=URL or the build's own): a page without one downloads and runs
// none of it.
//
// Consent as on the desktop: the operator's (?telemetry=URL) shares from the start; otherwise the
// store's answer counts and, until there is one, the page holds the events in memory (kept on a
// yes, forgotten on a no; a no later on empties the queue). Crash recordings of earlier sessions
// (the localStorage items tbreplay.crash-*) that were neither sent nor declined are offered the same
// way and sent to POST /v1/crash.
#pragma once

#include "app/session/TelemetryRun.h"
#include "app/telemetry/funnel/PlayFunnel.h"
#include "engine/analytics/Analytics.h"
#include "engine/analytics/TelemetryConsent.h"

class WebTelemetry final : public TelemetryRun,
                           public engine::AnalyticsSink,
                           public engine::TelemetryConsentListener,
                           public PlayFunnel::Listener {
public:
    explicit WebTelemetry(const TelemetrySetup& setup);
    ~WebTelemetry() override;

    void Frame(double now) override;
    void Finish(double now) override;
    void Send(std::string_view service, std::string_view event, const nlohmann::json& args) override;
    void ConsentAnswered(bool share) override;
    void CrashAnswered(bool send) override;
    void FunnelStep(const char* step) override;

private:
    void Hand(std::string_view service, std::string_view event, const char* args);

    bool off_ = false;
    PlayFunnel funnel_{*this}; // the hits; the page reads the log lines and the store itself
};
