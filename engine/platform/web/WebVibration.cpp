#include "engine/platform/web/WebVibration.h"

#include <emscripten/emscripten.h>

#include <algorithm>

// JavaScript bodies below: kept as written.
// clang-format off
// Vibrates for ms milliseconds (0 stops); a browser without the API or one that refuses (no user
// gesture yet) does nothing.
EM_JS(void, tb_vibrate, (int ms), {
    try {
        if (typeof navigator !== "undefined" && navigator.vibrate) navigator.vibrate(ms);
    } catch (e) {
    }
});
// clang-format on

namespace engine::web {
namespace {

int PulseOf(HapticPattern p) {
    switch (p) {
    case HapticPattern::Selection:
        return 10;
    case HapticPattern::Success:
        return 60;
    case HapticPattern::Warning:
        return 90;
    case HapticPattern::Failure:
        return 160;
    case HapticPattern::LightImpact:
        return 15;
    case HapticPattern::MediumImpact:
        return 30;
    case HapticPattern::HeavyImpact:
        return 50;
    case HapticPattern::RigidImpact:
        return 20;
    case HapticPattern::SoftImpact:
        return 40;
    }
    return 30;
}

} // namespace

void WebVibration::PlayPattern(HapticPattern pattern) {
    tb_vibrate(PulseOf(pattern));
}

void WebVibration::Vibrate() {
    tb_vibrate(400);
}

void WebVibration::StartContinuous(float intensity, float, float duration) {
    if (intensity <= 0.0f) return;
    tb_vibrate(static_cast<int>(std::clamp(duration, 0.0f, 30.0f) * 1000.0f));
}

void WebVibration::StopContinuous() {
    tb_vibrate(0);
}

} // namespace engine::web
