// The balancing bot: a player that looks at the screen (Screen.h) once a frame and moves one finger
// (Finger.h). It never sees anything but the screen and never does anything but touch it.
//
// A game for the bot is: wait for the play screen, buy upgrades on its buttons (when it shops),
// press outside the interface to set the runner going, then hold, aim and release by its policy and
// steer with the held finger towards the gate it wants; when the finish screen shows, tap PLAY.
// A first-timer policy plays its own touch pattern instead (FirstTimer.h).
#pragma once

#include <cstdint>
#include <optional>

#include "app/balance/bot/Finger.h"
#include "app/balance/bot/FirstTimer.h"
#include "app/balance/bot/Noise.h"
#include "app/balance/bot/Policy.h"
#include "app/balance/bot/Screen.h"

namespace bot {

class Bot {
public:
    Bot(PolicyKind kind, uint64_t seed, bool shops);

    // One frame: dt seconds have passed since the last screen.
    void Step(const Screen& screen, float dt, Finger& finger);

    // What the bot has read from the screen: a finish screen is showing, and which one.
    bool finishShown() const { return firstTimer_ ? firstTimer_->finishShown() : finishShown_; }
    // The bot has set the runner going and plays until a finish screen shows.
    bool running() const { return firstTimer_ ? firstTimer_->running() : phase_ == Phase::Running; }
    bool wonShown() const { return firstTimer_ ? firstTimer_->wonShown() : wonShown_; }
    int upgradesTapped() const { return upgradesTapped_; }

private:
    enum class Phase { BeforeRun, Running, Finished };

    void StepBeforeRun(const Screen& s, Finger& f);
    void StepRunning(const Screen& s, Finger& f);
    void StepFinished(const Screen& s, Finger& f);
    bool ReadFinish(const Screen& s);
    // The index of the upgrade button to tap next, or -1 when the bot is done shopping.
    int ChooseUpgrade(const Screen& s);
    void Aim(const Screen& s, Finger& f);
    void Steer(const Screen& s, Finger& f);
    // Casual and expert players come back to the middle of the lane once a gate pair is behind.
    void Recenter(const Screen& s, Finger& f);
    // A short drag moving the runner offset world units sideways, unless it is within deadZone.
    void Stroke(const Screen& s, Finger& f, float offset, float deadZone);
    void Press(const Screen& s, Finger& f);
    void Lift(Finger& f);
    void Tap(Point at, Finger& f);
    // This reaction's delay: the policy's, give or take its noise.
    float Reaction();

    Policy policy_;
    Noise noise_;
    std::optional<FirstTimer> firstTimer_;
    bool shops_;
    Phase phase_ = Phase::BeforeRun;
    float now_ = 0.0f;
    float dt_ = 0.0f;
    bool awaitFinishGone_ = false; // PLAY was tapped; the finish screen is still fading out
    float phaseSince_ = 0.0f;
    float nextTapAt_ = 0.0f;
    bool tapLift_ = false; // a tap's finger comes up on the next frame

    bool down_ = false;
    Point fingerAt_;
    float pressedAt_ = 0.0f;
    float holdFor_ = 0.0f;     // novice: planned hold
    float reachFactor_ = 1.0f; // casual: 1 + the misjudgement of this hold
    float bladesHomeSince_ = -1.0f;
    float pressDelay_ = 0.0f;
    float releaseAt_ = -1.0f;
    bool bladesWereAway_ = false;

    int gateSide_ = 0;           // -1 left, +1 right, 0 no pair in sight
    float gatePairDepth_ = 0.0f; // perceived depth of the pair being steered for
    float steerUntil_ = 0.0f;    // a drag stroke runs until then
    float steerPerSecond_ = 0.0f;

    bool finishShown_ = false;
    bool wonShown_ = false;
    int upgradesTapped_ = 0;
};

} // namespace bot
