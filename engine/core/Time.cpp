/*
 * Advances one process-wide clock in BeginFrame; the getters read stored values, so the times hold
 * still for the whole frame. The exception is deltaTime(), which gives the fixed step while the
 * step flag is set.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct Clock {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float scaledTime = 0.0f;
    double realTime = 0.0;
    int64_t frames = 0;
    float scale = 1.0f;
    int targetFps = -1;
};

Clock g_clock;
bool g_inStep = false;

} // namespace

float Time::deltaTime() {
    return g_inStep ? kFixedStep : g_clock.delta;
}
float Time::unscaledDeltaTime() {
    return g_clock.unscaledDelta;
}
float Time::time() {
    return g_clock.scaledTime;
}
double Time::realtimeSinceStartup() {
    return g_clock.realTime;
}
int64_t Time::frameCount() {
    return g_clock.frames;
}
float Time::timeScale() {
    return g_clock.scale;
}
void Time::SetTimeScale(float scale) {
    g_clock.scale = std::max(0.0f, scale);
}
int Time::targetFrameRate() {
    return g_clock.targetFps;
}
void Time::SetTargetFrameRate(int fps) {
    g_clock.targetFps = fps;
}

void Time::BeginFrame(double rawFrameTime) {
    const float raw = static_cast<float>(std::max(0.0, rawFrameTime));
    g_clock.realTime += rawFrameTime > 0.0 ? rawFrameTime : 0.0;
    // Only the deltas are clamped; realTime takes the full frame. A raw 0.5 at scale 0.5 adds 0.5
    // to realTime but gives an unscaled delta of 0.333 and a delta of 0.167.
    g_clock.unscaledDelta = std::min(raw, kMaxFrameTime);
    g_clock.delta = g_clock.unscaledDelta * g_clock.scale;
    g_clock.scaledTime += g_clock.delta;
    ++g_clock.frames;
}

void Time::SetInPhysicsStep(bool inStep) {
    g_inStep = inStep;
}

void Time::Reset() {
    g_clock = Clock{};
}

} // namespace engine
