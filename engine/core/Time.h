// Frame clock of the running scene. The platform layer feeds it the raw frame time; the engine
// clamps it, scales it and drains the fixed physics step from it. Units are seconds.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kMaxFrameTime = 1.0f / 3.0f; // longer frames are clamped to this
    static constexpr float kFixedStep = 0.02f;          // physics step of scaled time
    static constexpr int kMaxPhysicsStepsPerFrame = 17; // 1/3 s of physics at most per frame

    // Scaled frame time of the current frame (0 while the time scale is 0).
    static float deltaTime();
    // Clamped frame time before scaling.
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return kFixedStep; }
    // Scaled seconds since start-up.
    static float time();
    // Real seconds since start-up (frame-time driven in the headless runner).
    static double realtimeSinceStartup();
    static int64_t frameCount();

    static float timeScale();
    static void SetTimeScale(float scale);

    // Desired frames per second for the platform loop (-1: the display's rate).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Platform/engine side: start a frame with the raw measured frame time.
    static void BeginFrame(double rawFrameTime);
    // Inside a physics step deltaTime() reports the fixed step; the scene sets this around steps.
    static void SetInPhysicsStep(bool inStep);
    static void Reset();
};

} // namespace engine
