// A player who has never seen the game (the first-timer policies of Policy.h): one touch pattern
// repeated from the launch on, blind to the road, the thumb put down anywhere in the lower middle
// of the screen, the upgrade panel included. What it reads from the screen is only what anyone
// reads: whether the play screen is up (the runner is drawn) and whether a finish screen shows, on
// which it taps PLAY. It buys nothing on purpose; a tap that lands on a card may buy.
#pragma once

#include <cstdint>

#include "app/balance/bot/Finger.h"
#include "app/balance/bot/Noise.h"
#include "app/balance/bot/Policy.h"
#include "app/balance/bot/Screen.h"

namespace bot {

class FirstTimer {
public:
    FirstTimer(PolicyKind kind, uint64_t seed);

    void Step(const Screen& screen, float dt, Finger& finger);

    bool finishShown() const { return phase_ == Phase::Finished; }
    bool wonShown() const { return wonShown_; }
    // Between a play screen's start and its finish screen (the bot's reader looks less often then).
    bool running() const { return phase_ == Phase::Playing; }

    // The lower middle of the screen where the thumb goes down, as fractions of its size.
    static constexpr float kLeft = 0.3f, kRight = 0.7f, kTop = 0.6f, kBottom = 0.92f;

private:
    enum class Phase { Playing, Finished, AwaitPlayScreen };

    void StepPattern(const Screen& s, Finger& f);
    void Press(const Screen& s, Finger& f);
    void Release(Finger& f);
    // When the pattern's next press comes, from this press (or release) on.
    float HoldLength();
    float GapAfterPress();
    float GapAfterRelease();

    PolicyKind kind_;
    Noise noise_;
    Phase phase_ = Phase::Playing;
    float now_ = 0.0f;
    float dt_ = 1.0f / 60.0f;
    float phaseSince_ = 0.0f;
    float finishLook_ = 1.0f;

    bool playScreenSeen_ = false; // the late player waits for it, then some seconds more
    float nextPressAt_ = -1.0f;   // -1: not planned yet
    bool down_ = false;
    Point at_;
    float releaseAt_ = 0.0f;
    float dragTargetX_ = 0.0f; // wild: where the thumb is heading while held
    float dragSpeed_ = 0.0f;   // wild: pixels a second
    bool wonShown_ = false;
};

} // namespace bot
