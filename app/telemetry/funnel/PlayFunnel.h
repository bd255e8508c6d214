// The first-time funnel's steps that no analytics event marks, read off the game's own outputs in
// one run: the runner's first run ("Player entered RunState"), the first throw ("Projectile entered
// ThrowedState"), the first cut and the first kill of an enemy (the hit the sound cues answer) and
// the first rise of the stored upgrade levels (a purchase). Each is told once a run, by the step's
// name as `balance funnel` names it; the telemetry clients send it as an event of their own,
// {"service":"telemetry","event":"funnel","args":[STEP]}, which never reaches the analytics log or
// the trace. Watching writes nothing anywhere: the funnel listens to the hit event itself (one more
// listener), and its client hands it the debug log's lines (from a log sink that keeps none) and
// calls Frame, which looks at three stored numbers now and then. The web page's client does those
// two in the page (web/telemetry.js), so its module carries only the hits.
#pragma once

#include <string_view>

#include "engine/core/Event.h"

namespace Korvel {
struct EnemyHit;
}

class PlayFunnel {
public:
    static constexpr const char* kService = "telemetry";
    static constexpr const char* kEvent = "funnel";
    // Seconds of real time between looks at the stored upgrade levels.
    static constexpr double kStoreLook = 0.5;

    // Told each step as it is first reached.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void FunnelStep(const char* step) = 0;
    };
    explicit PlayFunnel(Listener& listener);
    PlayFunnel(const PlayFunnel&) = delete;
    PlayFunnel& operator=(const PlayFunnel&) = delete;

    // A line of the debug log, as written.
    void SeeLine(std::string_view line);
    // Once a frame, on the platform's real-time clock: looks at the stored upgrade levels.
    void Frame(double now);

private:
    enum Step { RunStarted, FirstThrow, FirstHit, FirstKill, FirstUpgrade, kSteps };
    void Reach(Step step);
    void OnEnemyHit(const Korvel::EnemyHit& hit);

    Listener& listener_;
    bool reached_[kSteps] = {};
    int firstLevels_ = -1;
    double nextLook_ = 0.0;
    engine::Subscription hits_;
};
