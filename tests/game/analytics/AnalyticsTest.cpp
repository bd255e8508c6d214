// The analytics managers: standard events only while enabled, level numbers as decimal text,
// progression events on the first touch, failure and completion, and application activations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/platform/Focus.h"
#include "tests/game/core/FlowScene.h"

namespace Korvel {
namespace {

using Json = nlohmann::json;

// Flattens every event into one string, service first, then event name, then arguments. One list
// therefore shows both what was sent and the order across services.
class EventRecorder : public engine::AnalyticsSink {
public:
    // dump() writes compact JSON, which keeps types visible: a level sent as text reads ["7"] with
    // quotes, while a number such as 78 stands bare.
    void Send(std::string_view service, std::string_view event, const Json& args) override {
        events.push_back(std::string(service) + " " + std::string(event) + " " + args.dump());
    }
    std::vector<std::string> events;
};

class AnalyticsManagersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One recorder serves all three services, so an expected list can interleave them, as the
        // failure test does with standard and gameanalytics.
        for (const char* service : {"standard", "gameanalytics", "social"})
            engine::Analytics::SetSink(service, &rec);
    }
    // Runs creation and the first frame, in which the level manager starts a game, then drops the
    // events and log lines these left. Tests that use it see only what they cause themselves.
    void StartGame() {
        flow.Start();
        flow.Frame();
        rec.events.clear();
        flow.ClearLog();
    }
    // Declared before the flow and so destroyed after it: the sink address registered in SetUp
    // stays valid while the scene is torn down.
    EventRecorder rec;
    testing::FlowScene flow;
};

TEST_F(AnalyticsManagersTest, CreationInitialisesBothServices) {
    // StartGame() would not do here, since it clears the very events this test checks.
    flow.Start();
    flow.Frame();
    EXPECT_EQ(rec.events, (std::vector<std::string>{"gameanalytics initialize []", "social initialize []",
                                                    "social activate_app []"}));
}

TEST_F(AnalyticsManagersTest, FailingLevelSevenSendsEachEventOnce) {
    // Seeded before the game starts: with level 6 as the highest finished, the run plays level 7,
    // the "7" in both expected events.
    flow.store.SetInt("Stats_MaxFinishedLevel", 6);
    StartGame();
    flow.analytics->SetEnabled(true);
    flow.controller->FailLevel();
    // The level lifecycle finishes the game (the lose screen visit) and reports the failure before
    // the game-analytics manager, a later subscriber, sends its progression event.
    EXPECT_EQ(rec.events,
              (std::vector<std::string>{R"(standard screen_visit ["Lose"])", R"(standard level_fail ["7"])",
                                        R"(gameanalytics progression ["fail","7"])"}));
    EXPECT_TRUE(flow.Logged("<color='orange'>GA -> OnLevelFailed</color>"));
}

TEST_F(AnalyticsManagersTest, CompletionIsReportedWithTheNextLevelAfterItsLogLine) {
    StartGame();
    // The store is empty, so level 1 is completed and "2" is reported. No standard event appears,
    // because this test leaves the analytics manager disabled.
    flow.controller->CompleteLevel();
    // The game was finished (and the level advanced) before this subscriber ran.
    EXPECT_EQ(rec.events, std::vector<std::string>{R"(gameanalytics progression ["complete","2"])"});
    EXPECT_EQ(flow.lines().back(), "<color='green'>GA -> OnLevelCompleted</color>");
}

TEST_F(AnalyticsManagersTest, FirstTouchStartsTheProgressionOnce) {
    StartGame();
    // Two frames with a single press: the finger goes down in the first and is still down in the
    // second, which must not count as another start.
    for (int i = 0; i < 2; ++i) {
        engine::Input::BeginFrame();
        if (i == 0) engine::Input::PointerDown(5.0f, 5.0f);
        flow.Frame();
    }
    engine::Input::BeginFrame();
    engine::Input::PointerUp();
    flow.Frame();
    engine::Input::BeginFrame();
    // A genuine second touch after a release. The game is already running, so the expected list
    // still holds one start event.
    engine::Input::PointerDown(5.0f, 5.0f);
    flow.Frame();
    EXPECT_EQ(rec.events, std::vector<std::string>{R"(gameanalytics progression ["start","1"])"});
    EXPECT_TRUE(flow.Logged("<color='blue'>GA -> OnStartGame</color>"));
}

TEST_F(AnalyticsManagersTest, DisabledManagerSendsNoStandardEvent) {
    StartGame();
    // Direct calls on a manager that was never enabled; the game-analytics and social managers are
    // not involved, so the whole list must stay empty.
    flow.analytics->ScreenVisit(ScreenName::Win);
    flow.analytics->LevelComplete(3);
    flow.analytics->AdOffer(true, kAdNetworkDoubleCoins, "OfferDoubleCoins");
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(AnalyticsManagersTest, EnabledManagerSendsArgumentsInOrder) {
    StartGame();
    flow.analytics->SetEnabled(true);
    // The network constant is sent as its number, 78 in the expected line, between the flag and
    // the placement name.
    flow.analytics->AdOffer(true, kAdNetworkDoubleCoins, "OfferDoubleCoins");
    flow.analytics->ScreenVisit(ScreenName::Lose);
    flow.analytics->TutorialComplete(2, "intro");
    flow.analytics->PushNotificationEnable("m1");
    flow.analytics->AchievementUnlocked(AuthorizationNetwork::Google);
    // The level becomes the text "12", and the extra event data follows as a JSON object in last
    // place.
    flow.analytics->LevelStart(12, EventData{{"from", "menu"}});
    EXPECT_EQ(rec.events, (std::vector<std::string>{
                              R"(standard ad_offer [true,78,"OfferDoubleCoins"])",
                              R"(standard screen_visit ["Lose"])",
                              R"(standard tutorial_step [2,"intro"])",
                              R"(standard push_notification_click ["m1"])",
                              R"(standard user_signup ["Google"])",
                              R"(standard level_start ["12",{"from":"menu"}])",
                          }));
}

TEST_F(AnalyticsManagersTest, ResumingReinitialisesAndReportsAnActivation) {
    StartGame();
    engine::Focus::Set(false);
    EXPECT_TRUE(rec.events.empty()) << "pausing sends nothing";
    // Unlike creation, regaining focus sends no "social initialize": only gameanalytics
    // initialises again, and social just reports the activation.
    engine::Focus::Set(true);
    EXPECT_EQ(rec.events,
              (std::vector<std::string>{"gameanalytics initialize []", "social activate_app []"}));
}

} // namespace
} // namespace Korvel
