// The bot on its own: this program links the bot and nothing of the game or the engine, so a bot
// that reached for a game operation would not even link. Each case shows it a drawn screen and
// records what its finger does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/balance/bot/Bot.h"

namespace {

using bot::Bot;
using bot::Point;
using bot::PolicyKind;
using bot::Screen;

struct Touch {
    char kind; // 'd' down, 'm' move, 'u' up
    Point at;
    float time;
};

class RecordingFinger : public bot::Finger {
public:
    void Down(Point at) override { touches.push_back({'d', at, now}); }
    void Move(Point to) override { touches.push_back({'m', to, now}); }
    void Up() override { touches.push_back({'u', {}, now}); }
    std::vector<Touch> Of(char kind) const {
        std::vector<Touch> out;
        for (const Touch& t : touches)
            if (t.kind == kind) out.push_back(t);
        return out;
    }
    std::vector<Touch> touches;
    float now = 0.0f;
};

constexpr float kDt = 1.0f / 60.0f;

// A portrait screen with the runner near the bottom and its blade in its hand.
Screen RunScreen() {
    Screen s;
    s.width = 1080.0f;
    s.height = 1920.0f;
    s.runnerSeen = true;
    s.runner.at = {540.0f, 1300.0f};
    s.runner.pixelsPerUnit = 140.0f;
    bot::Seen blade;
    blade.at = {600.0f, 1150.0f};
    blade.pixelsPerUnit = 150.0f;
    s.blades.push_back(blade);
    return s;
}

// Steps the bot for seconds on the same screen (changed by `each` before every step).
template <class Each> void Play(Bot& b, RecordingFinger& f, Screen& s, float seconds, Each each) {
    for (float t = 0.0f; t < seconds; t += kDt) {
        each(s, f.now);
        b.Step(s, kDt, f);
        f.now += kDt;
    }
}

void Play(Bot& b, RecordingFinger& f, Screen& s, float seconds) {
    Play(b, f, s, seconds, [](Screen&, float) {});
}

TEST(Bot, NoviceHoldsAboutOneSecond) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        Bot b(PolicyKind::Novice, seed, false);
        RecordingFinger f;
        Screen s = RunScreen();
        Play(b, f, s, 3.0f);
        const auto downs = f.Of('d'), ups = f.Of('u');
        ASSERT_GE(downs.size(), 1u) << "seed " << seed;
        ASSERT_GE(ups.size(), 1u) << "seed " << seed;
        const float hold = ups[0].time - downs[0].time;
        EXPECT_GE(hold, 0.7f - kDt) << "seed " << seed;
        EXPECT_LE(hold, 1.3f + kDt) << "seed " << seed;
    }
}

TEST(Bot, WaitsForTheBladesBeforeTheNextPress) {
    Bot b(PolicyKind::Novice, 1, false);
    RecordingFinger f;
    Screen s = RunScreen();
    Play(b, f, s, 2.0f); // first throw
    ASSERT_EQ(f.Of('d').size(), 1u);
    // Away: far ahead; then the last stretch of the pull (one unit ahead): still not back.
    for (float ahead : {400.0f, 135.0f}) {
        s.blades[0].at = {540.0f, 1300.0f - 60.0f};
        s.blades[0].pixelsPerUnit = ahead;
        Play(b, f, s, 1.0f);
        EXPECT_EQ(f.Of('d').size(), 1u) << "blade at scale " << ahead;
    }
    s = RunScreen(); // back in the hand
    Play(b, f, s, 0.5f);
    EXPECT_EQ(f.Of('d').size(), 2u);
}

// An enemy in the runner's lane some world units ahead, and the aim line reaching `reach` units.
void Approach(Screen& s, float enemyAhead, float reach) {
    auto scaleAt = [](float ahead) { return 140.0f * 10.0f / (10.0f + ahead); }; // farther is smaller
    s.enemies.clear();
    bot::SeenEnemy e;
    e.at = {540.0f, 600.0f};
    e.pixelsPerUnit = scaleAt(enemyAhead);
    e.label = "1";
    s.enemies.push_back(e);
    s.aimLineShown = true;
    s.aimFrom = s.runner.at;
    s.aimFromPixelsPerUnit = s.runner.pixelsPerUnit;
    s.aimTo = {540.0f, 900.0f};
    s.aimToPixelsPerUnit = scaleAt(reach);
}

TEST(Bot, ReleasesWhenTheAimLineReachesTheEnemyInItsLane) {
    struct Case {
        PolicyKind kind;
        float slack; // how far off the judged length may be
    } cases[] = {{PolicyKind::Expert, 0.05f}, {PolicyKind::Casual, 0.2f}};
    for (const Case& c : cases) {
        Bot b(c.kind, 3, false);
        RecordingFinger f;
        Screen s = RunScreen();
        float releasedWith = -1.0f;
        // The enemy walks in from 30 units at 7 units a second; the line reaches 10 units.
        Play(b, f, s, 4.0f, [&](Screen& screen, float t) {
            const float ahead = 30.0f - 7.0f * t;
            Approach(screen, ahead, 10.0f);
            if (releasedWith < 0.0f && !f.Of('u').empty())
                releasedWith = ahead + 7.0f * (t - f.Of('u')[0].time);
        });
        ASSERT_EQ(f.Of('d').size(), 1u);
        ASSERT_EQ(f.Of('u').size(), 1u);
        EXPECT_GT(releasedWith, 10.0f / (1.0f + c.slack) - 1.5f);
        EXPECT_LT(releasedWith, 10.0f / (1.0f - c.slack) + 0.5f);
    }
}

TEST(Bot, IgnoresEnemiesOutsideItsLane) {
    Bot b(PolicyKind::Expert, 1, false);
    RecordingFinger f;
    Screen s = RunScreen();
    Play(b, f, s, 3.0f, [](Screen& screen, float) {
        Approach(screen, 5.0f, 10.0f);
        screen.enemies[0].at.x = 540.0f + 2.0f * screen.enemies[0].pixelsPerUnit; // the next lane
    });
    EXPECT_EQ(f.Of('d').size(), 1u);
    EXPECT_TRUE(f.Of('u').empty());
}

// The play screen before the run with the three upgrade buttons.
Screen ShopScreen(int damagePrice, bool damageLit, int rangePrice, bool rangeLit, int incomePrice,
                  bool incomeLit) {
    Screen s = RunScreen();
    auto button = [](float x, const char* title, int price, bool lit) {
        return bot::SeenButton{{x, 1500.0f, 300.0f, 200.0f},
                               {title, "1", std::to_string(price)},
                               {lit ? "ui_upgrade_on" : "ui_upgrade_off", "ui_diamond"}};
    };
    s.buttons = {button(40.0f, "DAMAGE", damagePrice, damageLit),
                 button(390.0f, "RANGE", rangePrice, rangeLit),
                 button(740.0f, "INCOME", incomePrice, incomeLit)};
    return s;
}

TEST(Bot, BuysByItsPolicy) {
    struct Case {
        PolicyKind kind;
        int damage, range, income; // prices; 0 is not affordable
        float tapX;                // the button it taps first; -1: none
    } cases[] = {
        {PolicyKind::Novice, 20, 10, 25, 540.0f}, // the cheapest
        {PolicyKind::Casual, 20, 10, 25, 190.0f}, // damage first
        {PolicyKind::Casual, 0, 10, 0, 540.0f},   // then what it can
        {PolicyKind::Expert, 36, 10, 0, 540.0f},  // range gives more per diamond here
        {PolicyKind::Expert, 20, 20, 25, 190.0f}, // damage at the same price
        {PolicyKind::Novice, 0, 0, 0, -1.0f},     // nothing it can pay
    };
    for (const Case& c : cases) {
        Bot b(c.kind, 1, true);
        RecordingFinger f;
        Screen s = ShopScreen(c.damage ? c.damage : 55, c.damage > 0, c.range ? c.range : 55, c.range > 0,
                              c.income ? c.income : 85, c.income > 0);
        Play(b, f, s, 0.7f);
        const auto downs = f.Of('d');
        ASSERT_FALSE(downs.empty());
        if (c.tapX < 0.0f) {
            EXPECT_EQ(b.upgradesTapped(), 0);
            EXPECT_GT(downs[0].at.y, 0.0f); // it went on to start the run instead
        } else {
            EXPECT_NEAR(downs[0].at.x, c.tapX, 1.0f) << bot::PolicyName(c.kind);
            EXPECT_NEAR(downs[0].at.y, 1600.0f, 1.0f);
        }
    }
}

TEST(Bot, TapsPlayOnTheFinishScreen) {
    Bot b(PolicyKind::Casual, 1, false);
    RecordingFinger f;
    Screen s = RunScreen();
    Play(b, f, s, 1.0f);
    s.texts.push_back({{0, 300, 1080, 100}, "LEVEL FAILED"});
    s.buttons.push_back({{340, 1500, 400, 150}, {"PLAY"}, {"ui_button"}});
    Play(b, f, s, 0.5f);
    EXPECT_TRUE(b.finishShown());
    EXPECT_FALSE(b.wonShown());
    Play(b, f, s, 1.0f);
    const auto downs = f.Of('d');
    ASSERT_FALSE(downs.empty());
    EXPECT_NEAR(downs.back().at.x, 540.0f, 1.0f);
    EXPECT_NEAR(downs.back().at.y, 1575.0f, 1.0f);
}

} // namespace
