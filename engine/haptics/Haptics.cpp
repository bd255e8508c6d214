/*
 * Passes each haptic call to the installed backend, or to a shared recording backend while none is
 * installed. The recording backend writes a cue to the trace when one is open and plays it on its
 * inner backend if it was given one. Both backend pointers are held without ownership, so whoever
 * installs a backend keeps it alive until it is replaced.
 */
#include "engine/haptics/Haptics.h"

#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"

namespace engine {
namespace {

RecordingHapticsBackend& RecordingBackend() {
    // Built on first use and without an inner backend, so this one records and plays nothing.
    static RecordingHapticsBackend backend;
    return backend;
}

HapticsBackend* g_backend = nullptr;

void Record(const char* cue, nlohmann::json fields) {
    fields["cue"] = cue;
    Trace::Write("haptic", fields);
}

// The cues without fields build their line only when a trace is open, so that a pulse during play
// costs no allocation.
void Record(const char* cue) {
    if (Trace::active()) Record(cue, nlohmann::json::object());
}

} // namespace

const char* HapticPatternName(HapticPattern pattern) {
    switch (pattern) {
    case HapticPattern::Selection:
        return "Selection";
    case HapticPattern::Success:
        return "Success";
    case HapticPattern::Warning:
        return "Warning";
    case HapticPattern::Failure:
        return "Failure";
    case HapticPattern::LightImpact:
        return "LightImpact";
    case HapticPattern::MediumImpact:
        return "MediumImpact";
    case HapticPattern::HeavyImpact:
        return "HeavyImpact";
    case HapticPattern::RigidImpact:
        return "RigidImpact";
    case HapticPattern::SoftImpact:
        return "SoftImpact";
    }
    // Reached only by a value outside the enum. Without a default label the compiler can still
    // warn when a new pattern has no case.
    return "Unknown";
}

void RecordingHapticsBackend::PlayPattern(HapticPattern pattern) {
    Record(HapticPatternName(pattern));
    if (inner_) inner_->PlayPattern(pattern);
}

void RecordingHapticsBackend::Vibrate() {
    Record("Vibrate");
    if (inner_) inner_->Vibrate();
}

void RecordingHapticsBackend::StartContinuous(float intensity, float sharpness, float duration) {
    if (inner_) inner_->StartContinuous(intensity, sharpness, duration);
    // The fields below allocate as they are built, so this check comes before them and not inside
    // Record.
    if (!Trace::active()) return;
    Record("ContinuousStart", {{"intensity", intensity}, {"sharpness", sharpness}, {"duration", duration}});
}

void RecordingHapticsBackend::StopContinuous() {
    Record("ContinuousStop");
    if (inner_) inner_->StopContinuous();
}

void Haptics::PlayPattern(HapticPattern pattern) {
    backend().PlayPattern(pattern);
}

void Haptics::Vibrate() {
    backend().Vibrate();
}

void Haptics::StartContinuous(float intensity, float sharpness, float duration) {
    backend().StartContinuous(intensity, sharpness, duration);
}

void Haptics::StopContinuous() {
    backend().StopContinuous();
}

void Haptics::SetBackend(HapticsBackend* backend) {
    g_backend = backend;
}

HapticsBackend& Haptics::backend() {
    return g_backend ? *g_backend : RecordingBackend();
}

} // namespace engine
