#include "app/web/WebTelemetry.h"

#include <emscripten/emscripten.h>

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/locale/Locale.h"
#include "engine/store/KeyValueStore.h"

// JavaScript bodies below: kept as written (and short: they are part of every page's download).
// clang-format off
// Module.tbTel is what the two halves share: the collector, the build, the consent (mode: 1 share,
// 0 hold until the player answers, 2 off), the crash offer (crash: 0 waiting for an answer, 2 send,
// 3 declined) and the events not yet taken. Returns how many crash recordings wait for an answer.
EM_JS(int, tb_telemetry_start, (const char* url, const char* build, int mode, int crash), {
    Module.tbTel = { url: UTF8ToString(url), build: UTF8ToString(build), mode: mode, crash: crash, q: [] };
    var n = 0, s;
    try {
        s = localStorage["tbtelemetry.crashes"] || "";
        for (var k in localStorage) if (!k.indexOf("tbreplay.crash-") && s.indexOf(k + "\n") < 0) n++;
    } catch (e) {}
    s = document.createElement("script");
    s.src = "telemetry.js";
    document.head.appendChild(s);
    return n;
});

// One event: its service, name, arguments (JSON), seconds since the start and the language.
EM_JS(void, tb_telemetry_event, (const char* s, int sn, const char* e, int en, const char* a, double t, const char* l), {
    var T = Module.tbTel;
    T.q.push([UTF8ToString(s, sn), UTF8ToString(e, en), UTF8ToString(a), t, UTF8ToString(l)]);
    T.take && T.take();
});

EM_JS(void, tb_telemetry_answer, (int mode, int crash), {
    var T = Module.tbTel;
    if (mode >= 0) T.mode = mode;
    if (crash >= 0) T.crash = crash;
    T.take && T.take();
});

// clang-format on

namespace {

enum Mode { kHold = 0, kShare = 1, kOff = 2 };
enum Crash { kWaiting = 0, kSend = 2, kDeclined = 3 };

} // namespace

WebTelemetry::WebTelemetry(const TelemetrySetup& setup) {
    int mode = kShare;
    if (!setup.operatorConsent) {
        const engine::KeyValueStore& s = engine::Store();
        mode = !s.HasKey(engine::TelemetryConsent::kStoreKey) ? kHold
               : engine::TelemetryConsent::granted()          ? kShare
                                                              : kOff;
    }
    off_ = mode == kOff;
    const int crashes = tb_telemetry_start(setup.url.c_str(), setup.build.c_str(), mode,
                                           setup.operatorConsent ? kSend : kWaiting);
    engine::TelemetryConsent::Offer(!setup.operatorConsent, crashes > 0, this);
    engine::Analytics::SetObserver(this);
}

WebTelemetry::~WebTelemetry() {
    Finish(0.0);
}

void WebTelemetry::Frame(double) {}

void WebTelemetry::Finish(double) {
    engine::Analytics::SetObserver(nullptr);
}

void WebTelemetry::Hand(std::string_view service, std::string_view event, const char* args) {
    if (off_) return;
    const std::string& language = engine::locale::Locale::language();
    tb_telemetry_event(service.data(), static_cast<int>(service.size()), event.data(),
                       static_cast<int>(event.size()), args, engine::Time::realtimeSinceStartup(),
                       language.empty() ? engine::locale::Locale::kFallback : language.c_str());
}

void WebTelemetry::Send(std::string_view service, std::string_view event, const nlohmann::json& args) {
    Hand(service, event, args.dump().c_str());
}

void WebTelemetry::FunnelStep(const char* step) {
    char args[32];
    std::snprintf(args, sizeof args, "[\"%s\"]", step);
    Hand(PlayFunnel::kService, PlayFunnel::kEvent, args);
}

void WebTelemetry::ConsentAnswered(bool share) {
    off_ = !share;
    tb_telemetry_answer(share ? kShare : kOff, -1);
}

void WebTelemetry::CrashAnswered(bool send) {
    tb_telemetry_answer(-1, send ? kSend : kDeclined);
}
