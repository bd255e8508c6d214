#include "app/balance/bot/Bot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace bot {

namespace {

constexpr float kHomeRadius = 2.0f;    // world units around the runner where blades count as back
constexpr float kInHandDepth = 1.02f;  // a blade in a hand is not farther than the runner
constexpr float kLaneHalfWidth = 1.0f; // half the distance between two lanes
constexpr float kStrokeSeconds = 0.12f;
constexpr float kSettleSeconds = 0.25f; // after a stroke, before judging the position again
constexpr float kBeforeStart = 0.6f;    // looking at the play screen before the first press
constexpr float kFinishLook = 1.0f;     // looking at the finish screen before tapping PLAY

// How far into the screen a thing stands, from its apparent size (farther looks smaller).
float Depth(float pixelsPerUnit) {
    return pixelsPerUnit > 0.0f ? 1.0f / pixelsPerUnit : 1e9f;
}

// Sideways world offset of a thing from the screen's middle column, at its depth.
float Lateral(const Screen& s, const Seen& thing) {
    return thing.pixelsPerUnit > 0.0f ? (thing.at.x - s.width * 0.5f) / thing.pixelsPerUnit : 0.0f;
}

bool Has(const std::vector<std::string>& list, std::string_view what) {
    return std::find(list.begin(), list.end(), what) != list.end();
}

bool ShowsText(const Screen& s, std::string_view what) {
    for (const SeenText& t : s.texts)
        if (t.text == what) return true;
    for (const SeenButton& b : s.buttons)
        if (Has(b.texts, what)) return true;
    return false;
}

int Number(const std::string& text) {
    return text.empty() ? -1 : std::atoi(text.c_str());
}

// An upgrade button as drawn: its title, price and whether it shows the lit background.
struct Offer {
    int button = -1;
    std::string title;
    int price = -1;
    bool lit = false;
};

std::vector<Offer> Offers(const Screen& s) {
    std::vector<Offer> offers;
    for (size_t i = 0; i < s.buttons.size(); ++i) {
        const SeenButton& b = s.buttons[i];
        for (const char* title : {"DAMAGE", "RANGE", "INCOME"}) {
            if (!Has(b.texts, title)) continue;
            Offer o;
            o.button = static_cast<int>(i);
            o.title = title;
            // The price is the last number drawn on the button (the value comes first).
            for (const std::string& t : b.texts)
                if (!t.empty() && std::isdigit(static_cast<unsigned char>(t[0]))) o.price = Number(t);
            o.lit = Has(b.sprites, "ui_upgrade_on");
            offers.push_back(o);
        }
    }
    return offers;
}

// How much a gate is worth to a player who knows the game well: damage cuts every enemy in the
// lane sooner; range reaches them earlier; the extra blades fly beside the lane, not along it.
int GateValue(const std::string& label) {
    if (label == "DAMAGE") return 5;
    if (label == "RANGE") return 4;
    if (label == "DUALSHOT") return 3;
    if (label == "SPREADSHOT") return 2;
    if (label == "INCOME") return 1;
    return 0;
}

} // namespace

Bot::Bot(PolicyKind kind, uint64_t seed, bool shops) : policy_(PolicyFor(kind)), noise_(seed), shops_(shops) {
    if (IsFirstTimer(kind)) firstTimer_.emplace(kind, seed);
}

void Bot::Step(const Screen& screen, float dt, Finger& finger) {
    if (firstTimer_) {
        firstTimer_->Step(screen, dt, finger);
        return;
    }
    now_ += dt;
    dt_ = dt;
    if (tapLift_) {
        finger.Up();
        tapLift_ = false;
        down_ = false;
        return;
    }
    if (awaitFinishGone_ && !ShowsText(screen, "LEVEL COMPLETE") && !ShowsText(screen, "LEVEL FAILED"))
        awaitFinishGone_ = false;
    if (awaitFinishGone_ && now_ - phaseSince_ > 2.0f) { // the tap on PLAY did not take: again
        awaitFinishGone_ = false;
        phase_ = Phase::Finished;
        phaseSince_ = now_ - kFinishLook;
    }
    if (phase_ != Phase::Finished && !awaitFinishGone_ && ReadFinish(screen)) {
        phase_ = Phase::Finished;
        phaseSince_ = now_;
        Lift(finger);
    }
    switch (phase_) {
    case Phase::BeforeRun:
        StepBeforeRun(screen, finger);
        break;
    case Phase::Running:
        StepRunning(screen, finger);
        break;
    case Phase::Finished:
        StepFinished(screen, finger);
        break;
    }
}

bool Bot::ReadFinish(const Screen& s) {
    const bool won = ShowsText(s, "LEVEL COMPLETE");
    const bool lost = ShowsText(s, "LEVEL FAILED");
    if (!won && !lost) return false;
    finishShown_ = true;
    wonShown_ = won;
    return true;
}

void Bot::StepBeforeRun(const Screen& s, Finger& f) {
    if (now_ - phaseSince_ < kBeforeStart || now_ < nextTapAt_) return;
    if (shops_) {
        const int button = ChooseUpgrade(s);
        if (button >= 0) {
            Tap(s.buttons[static_cast<size_t>(button)].rect.center(), f);
            ++upgradesTapped_;
            nextTapAt_ = now_ + policy_.tapInterval;
            return;
        }
    }
    phase_ = Phase::Running;
    phaseSince_ = now_;
    bladesWereAway_ = true; // the first press comes at once, as if the blades had just come back
    bladesHomeSince_ = now_;
    pressDelay_ = 0.0f;
}

int Bot::ChooseUpgrade(const Screen& s) {
    const std::vector<Offer> offers = Offers(s);
    const Offer* best = nullptr;
    float bestScore = 0.0f;
    for (const Offer& o : offers) {
        if (!o.lit || o.price <= 0) continue;
        float score = 0.0f;
        switch (policy_.kind) {
        case PolicyKind::Novice: // the cheapest
            score = 1.0f / static_cast<float>(o.price);
            break;
        case PolicyKind::Casual: // damage first, then the cheapest
            score = (o.title == "DAMAGE" ? 1000.0f : 0.0f) + 1.0f / static_cast<float>(o.price);
            break;
        case PolicyKind::Expert: { // value per diamond
            const float value = o.title == "DAMAGE" ? 3.0f : o.title == "RANGE" ? 1.5f : 1.0f;
            score = value / static_cast<float>(o.price);
            break;
        }
        default: // first-timers never shop on purpose
            break;
        }
        if (!best || score > bestScore) {
            best = &o;
            bestScore = score;
        }
    }
    return best ? best->button : -1;
}

void Bot::StepRunning(const Screen& s, Finger& f) {
    if (!s.runnerSeen) return;
    Aim(s, f);
    Steer(s, f);
}

void Bot::Aim(const Screen& s, Finger& f) {
    // A blade is back when it is in a hand: beside the runner, not ahead of it (even the last
    // stretch of the pull, one unit ahead, is not back yet).
    bool home = true;
    for (const Seen& b : s.blades) {
        const float dx = b.at.x - s.runner.at.x, dy = b.at.y - s.runner.at.y;
        if (std::sqrt(dx * dx + dy * dy) > kHomeRadius * s.runner.pixelsPerUnit ||
            Depth(b.pixelsPerUnit) > Depth(s.runner.pixelsPerUnit) * kInHandDepth)
            home = false;
    }
    if (!home) {
        bladesWereAway_ = true;
        bladesHomeSince_ = -1.0f;
    } else if (bladesHomeSince_ < 0.0f) {
        bladesHomeSince_ = now_;
        pressDelay_ = Reaction();
    }

    if (!down_) {
        // Throw again once the blades are back (the first throw: once the run may start).
        if (home && bladesWereAway_ && now_ - bladesHomeSince_ >= pressDelay_) {
            Press(s, f);
            bladesWereAway_ = false;
        }
        return;
    }
    if (releaseAt_ >= 0.0f) {
        if (now_ >= releaseAt_) Lift(f);
        return;
    }
    if (policy_.kind == PolicyKind::Novice) {
        if (now_ - pressedAt_ >= holdFor_) Lift(f);
        return;
    }
    // Casual and expert: let go when the aim line reaches the nearest enemy in the runner's lane.
    if (!s.aimLineShown) return;
    const float runnerDepth = Depth(s.runner.pixelsPerUnit);
    float nearest = 1e9f;
    for (const SeenEnemy& e : s.enemies) {
        const float ahead = Depth(e.pixelsPerUnit) - runnerDepth;
        if (ahead <= 0.0f || std::fabs(Lateral(s, e) - Lateral(s, s.runner)) > kLaneHalfWidth) continue;
        nearest = std::min(nearest, ahead);
    }
    if (nearest >= 1e9f) return;
    if (s.aimTo.y >= s.aimFrom.y) return; // the line is not pointing into the screen yet
    const float reach = Depth(std::max(1e-3f, s.aimToPixelsPerUnit)) - Depth(s.aimFromPixelsPerUnit);
    if (reach >= nearest * reachFactor_) releaseAt_ = now_ + Reaction();
}

void Bot::Steer(const Screen& s, Finger& f) {
    const float runnerDepth = Depth(s.runner.pixelsPerUnit);
    // The nearest pair of gates ahead: the nearest gate and any other at about its depth.
    const SeenGate* nearest = nullptr;
    for (const SeenGate& g : s.gates) {
        const float ahead = Depth(g.pixelsPerUnit) - runnerDepth;
        if (ahead > 0.0f && (!nearest || Depth(g.pixelsPerUnit) < Depth(nearest->pixelsPerUnit)))
            nearest = &g;
    }
    if (!nearest) {
        gateSide_ = 0;
        if (policy_.kind != PolicyKind::Novice) Recenter(s, f);
        return;
    }
    const float pairDepth = Depth(nearest->pixelsPerUnit);
    const SeenGate* left = nullptr;
    const SeenGate* right = nullptr;
    for (const SeenGate& g : s.gates) {
        if (std::fabs(Depth(g.pixelsPerUnit) - pairDepth) > 0.05f * pairDepth) continue;
        if (!left || g.at.x < left->at.x) left = &g;
        if (!right || g.at.x > right->at.x) right = &g;
    }
    if (gateSide_ == 0 || std::fabs(pairDepth - gatePairDepth_) > 0.5f * gatePairDepth_) {
        // A new pair: choose a side once.
        if (left == right) {
            gateSide_ = Lateral(s, *left) < Lateral(s, s.runner) ? -1 : 1;
        } else {
            switch (policy_.kind) {
            case PolicyKind::Novice:
                gateSide_ = noise_.Below(2) == 0 ? -1 : 1;
                break;
            case PolicyKind::Casual:
                gateSide_ = right->label == "DAMAGE" && left->label != "DAMAGE" ? 1
                            : left->label == "DAMAGE" && right->label != "DAMAGE"
                                ? -1
                                : (noise_.Below(2) == 0 ? -1 : 1);
                break;
            case PolicyKind::Expert:
                gateSide_ = GateValue(right->label) > GateValue(left->label) ? 1 : -1;
                break;
            default:
                gateSide_ = 1;
                break;
            }
        }
    }
    gatePairDepth_ = pairDepth;

    const SeenGate& target = *(gateSide_ < 0 ? left : right);
    Stroke(s, f, Lateral(s, target) - Lateral(s, s.runner), 0.35f); // towards the gate's middle
}

void Bot::Recenter(const Screen& s, Finger& f) {
    // The middle of the lane is where the nearest diamond or enemy straight ahead stands.
    const float runnerDepth = Depth(s.runner.pixelsPerUnit);
    const Seen* mark = nullptr;
    auto consider = [&](const Seen& thing) {
        const float ahead = Depth(thing.pixelsPerUnit) - runnerDepth;
        if (ahead <= 0.0f || std::fabs(Lateral(s, thing) - Lateral(s, s.runner)) > kLaneHalfWidth) return;
        if (!mark || Depth(thing.pixelsPerUnit) < Depth(mark->pixelsPerUnit)) mark = &thing;
    };
    for (const Seen& d : s.diamonds)
        consider(d);
    for (const SeenEnemy& e : s.enemies)
        consider(e);
    if (mark) Stroke(s, f, Lateral(s, *mark) - Lateral(s, s.runner), 0.2f);
}

void Bot::Stroke(const Screen& s, Finger& f, float offset, float deadZone) {
    if (now_ < steerUntil_) {
        if (down_) {
            fingerAt_.x = std::clamp(fingerAt_.x + steerPerSecond_ * dt_, 0.02f * s.width, 0.98f * s.width);
            f.Move(fingerAt_);
        }
        return;
    }
    if (now_ < steerUntil_ + kSettleSeconds || std::fabs(offset) < deadZone) return;
    if (!down_) Press(s, f);
    // A drag across the whole screen moves the runner one unit sideways.
    steerPerSecond_ = std::clamp(offset, -0.6f, 0.6f) * s.width / kStrokeSeconds;
    steerUntil_ = now_ + kStrokeSeconds;
}

float Bot::Reaction() {
    return policy_.reaction * noise_.Uniform(1.0f - policy_.reactionNoise, 1.0f + policy_.reactionNoise);
}

void Bot::Press(const Screen& s, Finger& f) {
    const Point candidates[] = {{0.5f, 0.7f}, {0.5f, 0.6f}, {0.5f, 0.8f}, {0.3f, 0.7f}, {0.7f, 0.7f}};
    Point at{s.width * 0.5f, s.height * 0.7f};
    for (const Point& c : candidates) {
        const Point p{c.x * s.width, c.y * s.height};
        bool free = true;
        for (const SeenButton& b : s.buttons)
            free = free && !b.rect.Contains(p);
        if (free) {
            at = p;
            break;
        }
    }
    f.Down(at);
    down_ = true;
    fingerAt_ = at;
    pressedAt_ = now_;
    releaseAt_ = -1.0f;
    holdFor_ = policy_.holdSeconds + noise_.Uniform(-policy_.holdNoise, policy_.holdNoise);
    reachFactor_ = 1.0f + noise_.Uniform(-policy_.reachError, policy_.reachError);
}

void Bot::Lift(Finger& f) {
    if (!down_) return;
    f.Up();
    down_ = false;
    releaseAt_ = -1.0f;
}

void Bot::Tap(Point at, Finger& f) {
    Lift(f);
    f.Down(at);
    down_ = true;
    tapLift_ = true;
}

void Bot::StepFinished(const Screen& s, Finger& f) {
    if (now_ - phaseSince_ < kFinishLook || now_ < nextTapAt_) return;
    for (const SeenButton& b : s.buttons) {
        if (!Has(b.texts, "PLAY")) continue;
        Tap(b.rect.center(), f);
        nextTapAt_ = now_ + policy_.tapInterval;
        // The next screen is the play screen; if the tap did not take, the finish is read again.
        phase_ = Phase::BeforeRun;
        phaseSince_ = now_;
        finishShown_ = false;
        awaitFinishGone_ = true;
        gateSide_ = 0;
        bladesHomeSince_ = -1.0f;
        return;
    }
}

} // namespace bot
