// The first-timer policies on their own: each is shown a play screen for some seconds and its
// finger's record must show the policy's own touch pattern, with every press in the lower middle
// of the screen; on a finish screen it taps PLAY and plays on once the play screen is back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "app/balance/bot/Bot.h"

namespace {

using bot::Bot;
using bot::Point;
using bot::PolicyKind;
using bot::Screen;

constexpr float kDt = 1.0f / 60.0f;

struct Touch {
    char kind; // 'd' down, 'm' move, 'u' up
    Point at;
    // Touches carry the step number instead of summed seconds, so the distance between two of them
    // is an exact whole number of frames.
    int frame;
};

// The test loop has to advance `frame` itself; whatever the bot does within one Step gets the same
// number.
class RecordingFinger : public bot::Finger {
public:
    void Down(Point at) override { touches.push_back({'d', at, frame}); }
    void Move(Point to) override { touches.push_back({'m', to, frame}); }
    // An up has no position: its `at` is left at the origin and must not be read as a place on the
    // screen.
    void Up() override { touches.push_back({'u', {}, frame}); }
    std::vector<Touch> touches;
    int frame = 0;
};

Screen PlayScreen() {
    Screen s;
    s.width = 1080.0f;
    s.height = 1920.0f;
    s.runnerSeen = true;
    s.runner.at = {540.0f, 1300.0f};
    s.runner.pixelsPerUnit = 140.0f;
    return s;
}

// A press: where it went down, the frames it was held and the moves while held.
struct Press {
    Point at;
    // `up` stays -1 while the finger is still down, so seconds() means something only once it is
    // set.
    int down = 0, up = -1;
    float minX = 1e9f, maxX = -1e9f;
    int moves = 0;
    float seconds() const { return static_cast<float>(up - down) * kDt; }
};

// Folds the flat record into presses. A move or an up belongs to the latest press and counts only
// while that press is open; one before the first down or after the up is dropped. A down at frame
// 10 and an up at frame 13 give a press of 3 frames, 0.05 seconds.
std::vector<Press> Presses(const std::vector<Touch>& touches) {
    std::vector<Press> presses;
    for (const Touch& t : touches) {
        if (t.kind == 'd') {
            Press p;
            p.at = t.at;
            p.down = t.frame;
            // Starting both ends at the down position gives a press without moves a span of zero.
            p.minX = p.maxX = t.at.x;
            presses.push_back(p);
        } else if (!presses.empty() && presses.back().up < 0) {
            Press& p = presses.back();
            if (t.kind == 'u') p.up = t.frame;
            if (t.kind == 'm') {
                ++p.moves;
                p.minX = std::min(p.minX, t.at.x);
                p.maxX = std::max(p.maxX, t.at.x);
            }
        }
    }
    return presses;
}

// Shows the same unchanging screen at every step, about 1200 steps for 20 seconds. A press still
// held when the loop ends is left without its up.
std::vector<Touch> PlayFor(PolicyKind kind, uint64_t seed, float seconds, const Screen& screen) {
    Bot b(kind, seed, true);
    RecordingFinger f;
    for (; f.frame < static_cast<int>(seconds / kDt); ++f.frame)
        b.Step(screen, kDt, f);
    return f.touches;
}

TEST(FirstTimer, EachPolicyPlaysItsOwnTouchPattern) {
    struct Case {
        PolicyKind kind;
        float firstDownBy[2]; // seconds: the first press comes within [lo, hi]
        float hold[2];        // seconds every finished press is held
        float beat[2];        // seconds from press to press (down to down); {0, 0}: not checked
        bool moves;           // drags while held
    } cases[] = {
        {PolicyKind::Tapper, {0.0f, 0.25f}, {0.03f, 0.11f}, {0.3f, 0.62f}, false},
        {PolicyKind::Spammer, {0.0f, 0.25f}, {kDt, kDt}, {3 * kDt, 5 * kDt}, false},
        {PolicyKind::Holder, {0.0f, 0.25f}, {2.99f, 6.02f}, {0.0f, 0.0f}, false},
        {PolicyKind::Late, {3.0f, 5.05f}, {0.74f, 0.86f}, {0.0f, 0.0f}, false},
        {PolicyKind::Rhythm, {0.0f, 0.25f}, {0.49f, 1.51f}, {1.94f, 2.06f}, false},
        {PolicyKind::Wild, {0.0f, 0.25f}, {0.99f, 2.02f}, {0.0f, 0.0f}, true},
    };
    const Screen s = PlayScreen();
    for (const Case& c : cases) {
        for (uint64_t seed : {1u, 2u, 3u}) {
            const std::string what = std::string(bot::PolicyName(c.kind)) + " seed " + std::to_string(seed);
            const std::vector<Press> presses = Presses(PlayFor(c.kind, seed, 20.0f, s));
            // The checks below use front(), so the case has to stop here when there are too few
            // presses.
            ASSERT_GE(presses.size(), 2u) << what;
            const float first = static_cast<float>(presses.front().down) * kDt;
            EXPECT_GE(first, c.firstDownBy[0] - kDt) << what;
            EXPECT_LE(first, c.firstDownBy[1] + kDt) << what;
            for (size_t i = 0; i < presses.size(); ++i) {
                const Press& p = presses[i];
                // On this 1080 by 1920 screen the allowed area is x from 324 to 756 and y from
                // 1152 to about 1766.
                EXPECT_GE(p.at.x, 0.3f * s.width) << what;
                EXPECT_LE(p.at.x, 0.7f * s.width) << what;
                EXPECT_GE(p.at.y, 0.6f * s.height) << what;
                EXPECT_LE(p.at.y, 0.92f * s.height) << what;
                if (p.up >= 0) {
                    // Holds are whole frames, so half a frame of slack absorbs float rounding
                    // without admitting one frame more: the Spammer's hold of one frame passes,
                    // two frames fail.
                    EXPECT_GE(p.seconds(), c.hold[0] - 0.5f * kDt) << what << " press " << i;
                    EXPECT_LE(p.seconds(), c.hold[1] + 0.5f * kDt) << what << " press " << i;
                }
                if (c.beat[1] > 0.0f && i > 0) {
                    // Measured from down to down, so the hold is part of the beat. With the slack
                    // the Spammer's 3 to 5 frames become 2.5 to 6.5, which accepts 3 to 6.
                    const float beat = static_cast<float>(p.down - presses[i - 1].down) * kDt;
                    EXPECT_GE(beat, c.beat[0] - 0.5f * kDt) << what << " press " << i;
                    EXPECT_LE(beat, c.beat[1] + 1.5f * kDt) << what << " press " << i;
                }
                if (c.moves) {
                    if (p.up < 0) continue; // still held when the game ends
                    EXPECT_GT(p.moves, 0) << what;
                    // The span has to exceed 216 pixels on this screen; small jitter around the
                    // down position would not pass.
                    EXPECT_GT(p.maxX - p.minX, 0.2f * s.width) << what << ": drags across the lanes";
                } else {
                    EXPECT_EQ(p.moves, 0) << what << ": never steers";
                }
            }
        }
    }
}

TEST(FirstTimer, TheSameSeedGivesTheSameTouchesAndAnotherSeedOthers) {
    const Screen s = PlayScreen();
    // Packs the frame and the x of each down into one number: x 540 at frame 12 gives 120540. As x
    // stays below 10000, different frames cannot overlap. Near the end of the 5 seconds the sum is
    // close to 3 million, where a float resolves about a quarter of a pixel.
    auto xs = [&](uint64_t seed) {
        std::vector<float> out;
        for (const Touch& t : PlayFor(PolicyKind::Tapper, seed, 5.0f, s))
            if (t.kind == 'd') out.push_back(t.at.x + 1e4f * static_cast<float>(t.frame));
        return out;
    };
    EXPECT_EQ(xs(4), xs(4));
    EXPECT_NE(xs(4), xs(5));
}

TEST(FirstTimer, TapsPlayOnTheFinishScreenAndPlaysOnAfterIt) {
    for (PolicyKind kind : bot::FirstTimerPolicies()) {
        Bot b(kind, 7, true);
        RecordingFinger f;
        Screen play = PlayScreen();
        Screen finish = PlayScreen();
        bot::SeenText title;
        title.text = "LEVEL FAILED";
        finish.texts.push_back(title);
        bot::SeenButton button;
        button.rect = {260.0f, 1490.0f, 560.0f, 180.0f};
        button.texts = {"PLAY"};
        finish.buttons.push_back(button);
        bool tappedPlay = false;
        int backAt = -1;
        // Twenty seconds in three parts: six on the play screen, then the finish screen until the
        // first down, then the play screen again for the rest.
        for (; f.frame < 60 * 20; ++f.frame) {
            // Decided before the step, so the frame with the tap still counts as a finish frame
            // and the play screen returns on the next one.
            const bool showFinish = f.frame >= 60 * 6 && !tappedPlay;
            // Marks where this step's touches begin, so that earlier presses are not held against
            // the PLAY button.
            const size_t before = f.touches.size();
            b.Step(showFinish ? finish : play, kDt, f);
            for (size_t i = before; i < f.touches.size(); ++i)
                if (showFinish && f.touches[i].kind == 'd') {
                    EXPECT_TRUE(button.rect.Contains(f.touches[i].at)) << bot::PolicyName(kind);
                    tappedPlay = true;
                    backAt = f.frame;
                }
            if (showFinish) {
                // The bot has to report the finish from the first step that shows it, unless it
                // has tapped by the end of that step.
                EXPECT_TRUE(b.finishShown() || tappedPlay) << bot::PolicyName(kind);
            }
        }
        ASSERT_TRUE(tappedPlay) << bot::PolicyName(kind);
        // Touching the play screen again after the PLAY tap.
        EXPECT_TRUE(std::any_of(f.touches.begin(), f.touches.end(), [&](const Touch& t) {
            // Counts from the second frame after the tap, so the tap itself cannot pass for
            // playing on.
            return t.kind == 'd' && t.frame > backAt + 1;
        })) << bot::PolicyName(kind);
        EXPECT_FALSE(b.wonShown());
    }
}

} // namespace
