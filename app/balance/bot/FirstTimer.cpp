#include "app/balance/bot/FirstTimer.h"

#include <algorithm>
#include <cmath>

namespace bot {

namespace {

bool ShowsText(const Screen& s, std::string_view what) {
    for (const SeenText& t : s.texts)
        if (t.text == what) return true;
    for (const SeenButton& b : s.buttons)
        for (const std::string& t : b.texts)
            if (t == what) return true;
    return false;
}

const SeenButton* Button(const Screen& s, std::string_view text) {
    for (const SeenButton& b : s.buttons)
        for (const std::string& t : b.texts)
            if (t == text) return &b;
    return nullptr;
}

} // namespace

FirstTimer::FirstTimer(PolicyKind kind, uint64_t seed) : kind_(kind), noise_(seed ^ 0x46697273u) {}

void FirstTimer::Step(const Screen& s, float dt, Finger& f) {
    now_ += dt;
    dt_ = dt;
    const bool won = ShowsText(s, "LEVEL COMPLETE");
    const bool finish = won || ShowsText(s, "LEVEL FAILED");
    switch (phase_) {
    case Phase::Playing:
        if (finish) {
            Release(f);
            wonShown_ = won;
            phase_ = Phase::Finished;
            phaseSince_ = now_;
            finishLook_ = noise_.Uniform(0.8f, 1.5f);
            return;
        }
        StepPattern(s, f);
        return;
    case Phase::Finished:
        if (down_) { // the tap on PLAY lifts on the next frame
            Release(f);
            phase_ = Phase::AwaitPlayScreen;
            phaseSince_ = now_;
            return;
        }
        if (!finish) { // a touch of the pattern took PLAY before the finish was read
            phase_ = Phase::AwaitPlayScreen;
            return;
        }
        if (now_ - phaseSince_ < finishLook_) return;
        if (const SeenButton* play = Button(s, "PLAY")) {
            at_ = play->rect.center();
            f.Down(at_);
            down_ = true;
        }
        return;
    case Phase::AwaitPlayScreen:
        if (!finish) {
            phase_ = Phase::Playing;
            phaseSince_ = now_;
            playScreenSeen_ = false;
            nextPressAt_ = -1.0f;
        } else if (now_ - phaseSince_ > 2.0f) { // the tap did not take: look again and tap again
            phase_ = Phase::Finished;
            phaseSince_ = now_;
        }
        return;
    }
}

void FirstTimer::StepPattern(const Screen& s, Finger& f) {
    if (!playScreenSeen_ && s.runnerSeen) {
        playScreenSeen_ = true;
        if (kind_ == PolicyKind::Late) nextPressAt_ = now_ + noise_.Uniform(3.0f, 5.0f);
    }
    if (nextPressAt_ < 0.0f) {
        if (kind_ == PolicyKind::Late) return; // not before the play screen shows
        nextPressAt_ = now_ + noise_.Uniform(0.0f, 0.2f);
    }
    if (down_) {
        if (kind_ == PolicyKind::Wild) {
            const float step = dragSpeed_ * dt_;
            const float dx = dragTargetX_ - at_.x;
            if (std::fabs(dx) <= step) {
                at_.x = dragTargetX_;
                // Across to the other side of the road, and back.
                dragTargetX_ = at_.x < 0.5f * s.width ? noise_.Uniform(0.62f, 0.85f) * s.width
                                                      : noise_.Uniform(0.15f, 0.38f) * s.width;
            } else {
                at_.x += dx > 0.0f ? step : -step;
            }
            f.Move(at_);
        }
        if (now_ >= releaseAt_) {
            Release(f);
            nextPressAt_ = std::max(nextPressAt_, now_ + GapAfterRelease());
        }
        return;
    }
    if (now_ >= nextPressAt_) Press(s, f);
}

void FirstTimer::Press(const Screen& s, Finger& f) {
    at_ = {noise_.Uniform(kLeft, kRight) * s.width, noise_.Uniform(kTop, kBottom) * s.height};
    f.Down(at_);
    down_ = true;
    releaseAt_ = now_ + HoldLength();
    nextPressAt_ = now_ + GapAfterPress();
    if (kind_ == PolicyKind::Wild) {
        // Off to the far side of the road first.
        dragTargetX_ =
            (at_.x < 0.5f * s.width ? noise_.Uniform(0.62f, 0.85f) : noise_.Uniform(0.15f, 0.38f)) * s.width;
        dragSpeed_ = noise_.Uniform(0.8f, 1.6f) * s.width; // across the screen in under a second
    }
}

void FirstTimer::Release(Finger& f) {
    if (!down_) return;
    f.Up();
    down_ = false;
}

float FirstTimer::HoldLength() {
    switch (kind_) {
    case PolicyKind::Tapper:
        return noise_.Uniform(0.04f, 0.1f);
    case PolicyKind::Spammer:
        return 0.5f * dt_; // up on the next frame
    case PolicyKind::Holder:
        return noise_.Uniform(3.0f, 6.0f);
    case PolicyKind::Late:
        return noise_.Uniform(0.75f, 0.85f);
    case PolicyKind::Rhythm:
        return noise_.Uniform(0.5f, 1.5f);
    case PolicyKind::Wild:
        return noise_.Uniform(1.0f, 2.0f);
    default:
        return 0.1f;
    }
}

// The next press counted from this press: the patterns with a beat.
float FirstTimer::GapAfterPress() {
    switch (kind_) {
    case PolicyKind::Tapper:
        return noise_.Uniform(0.3f, 0.6f);
    case PolicyKind::Spammer:
        return static_cast<float>(3 + noise_.Below(3)) * dt_ - 0.25f * dt_;
    case PolicyKind::Rhythm:
        return noise_.Uniform(1.95f, 2.05f);
    default:
        return 0.0f; // counted from the release
    }
}

// The next press counted from the release: the patterns that hold.
float FirstTimer::GapAfterRelease() {
    switch (kind_) {
    case PolicyKind::Holder:
        return noise_.Uniform(0.2f, 0.6f);
    case PolicyKind::Late:
        return noise_.Uniform(0.2f, 0.5f);
    case PolicyKind::Wild:
        return noise_.Uniform(0.1f, 0.3f);
    default:
        return 0.0f;
    }
}

} // namespace bot
