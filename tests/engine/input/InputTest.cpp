// The primary pointer over several frames: touch phases, the mouse-button view of the same finger,
// keys that last one frame, the UI hit-test hook, touches owned by the UI and cancelled touches.
#include <gtest/gtest.h>

#include "engine/EngineScope.h"
#include "engine/input/Input.h"

namespace {

using engine::Input;
using engine::TouchPhase;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::SetScreenSize({100.0f, 200.0f}); }

    engine::EngineScope scope;
};

TEST_F(InputTest, FingerPhasesAcrossFrames) {
    struct Step {
        const char* action; // "down", "move", "up" or "" for a frame without input
        float x, y;
        int touches;
        TouchPhase phase;
        bool buttonDown, held, buttonUp;
    };
    const Step steps[] = {
        {"down", 10.0f, 20.0f, 1, TouchPhase::Began, true, true, false},
        {"", 0.0f, 0.0f, 1, TouchPhase::Stationary, false, true, false},
        {"move", 30.0f, 20.0f, 1, TouchPhase::Moved, false, true, false},
        {"", 0.0f, 0.0f, 1, TouchPhase::Stationary, false, true, false},
        {"up", 0.0f, 0.0f, 1, TouchPhase::Ended, false, false, true},
        {"", 0.0f, 0.0f, 0, TouchPhase::Began, false, false, false},
    };
    int frame = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "frame " << ++frame << " " << s.action);
        Input::BeginFrame();
        const std::string action = s.action;
        if (action == "down") Input::PointerDown(s.x, s.y);
        if (action == "move") Input::PointerMove(s.x, s.y);
        if (action == "up") Input::PointerUp();
        ASSERT_EQ(Input::touchCount(), s.touches);
        if (s.touches > 0) {
            EXPECT_EQ(Input::GetTouch(0).phase, s.phase);
        }
        EXPECT_EQ(Input::GetMouseButtonDown(0), s.buttonDown);
        EXPECT_EQ(Input::GetMouseButton(0), s.held);
        EXPECT_EQ(Input::GetMouseButtonUp(0), s.buttonUp);
    }
}

TEST_F(InputTest, MoveReportsPixelsNormalisedAndDelta) {
    Input::BeginFrame();
    Input::PointerDown(10.0f, 20.0f);
    Input::BeginFrame();
    Input::PointerMove(40.0f, 50.0f);
    const engine::Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.position, engine::Vec2(40.0f, 50.0f));
    EXPECT_EQ(t.normalizedPosition, engine::Vec2(0.4f, 0.25f));
    EXPECT_EQ(t.deltaPosition, engine::Vec2(30.0f, 30.0f));
    EXPECT_EQ(Input::mousePosition(), engine::Vec2(40.0f, 50.0f));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, engine::Vec2(0.0f));
}

TEST_F(InputTest, DownAndMoveInOneFrameStayBegan) {
    Input::BeginFrame();
    Input::PointerDown(10.0f, 20.0f);
    Input::PointerMove(15.0f, 20.0f);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, engine::Vec2(15.0f, 20.0f));
}

TEST_F(InputTest, MoveWithoutFingerOnlyMovesTheMouse) {
    Input::BeginFrame();
    Input::PointerMove(5.0f, 6.0f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), engine::Vec2(5.0f, 6.0f));
}

TEST_F(InputTest, KeysLastOneFrame) {
    Input::BeginFrame();
    Input::KeyPressed("Escape");
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    EXPECT_FALSE(Input::GetKeyDown("a"));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
}

TEST_F(InputTest, UiHitTestHook) {
    EXPECT_FALSE(Input::IsPointerOverUi({1.0f, 1.0f}));
    Input::SetUiHitTest([](engine::Vec2 p) { return p.y < 50.0f; });
    EXPECT_TRUE(Input::IsPointerOverUi({1.0f, 10.0f}));
    EXPECT_FALSE(Input::IsPointerOverUi({1.0f, 100.0f}));
}

// A finger that lands on the UI is the UI's until it lifts: the game never sees it, even when it
// goes down and up in one frame, while the UI's own reads see every edge.
TEST_F(InputTest, ATouchThatBeginsOverTheUiIsHiddenFromTheGameUntilItLifts) {
    Input::SetUiHitTest([](engine::Vec2 p) { return p.y < 50.0f; });
    struct Frame {
        const char* actions; // d = down at the UI, g = down on the game area, m = move off the UI, u = up
        bool gameSees;
        bool uiDown, uiUp;
    };
    const Frame frames[] = {
        {"du", false, true, true}, // a fast tap within one frame
        {"", false, false, false},
        {"d", false, true, false},
        {"m", false, false, false}, // dragged off the UI: still the UI's
        {"u", false, false, true},
        {"g", true, true, false}, // the next touch lands on the game area: the game's
        {"u", true, false, true},
    };
    for (const Frame& f : frames) {
        Input::BeginFrame();
        for (const char* a = f.actions; *a; ++a) {
            if (*a == 'd') Input::PointerDown(10.0f, 10.0f);
            if (*a == 'g') Input::PointerDown(10.0f, 150.0f);
            if (*a == 'm') Input::PointerMove(10.0f, 150.0f);
            if (*a == 'u') Input::PointerUp();
        }
        SCOPED_TRACE(f.actions);
        const bool seen = Input::touchCount() > 0 || Input::GetMouseButtonDown(0) ||
                          Input::GetMouseButton(0) || Input::GetMouseButtonUp(0);
        EXPECT_EQ(seen, f.gameSees);
        EXPECT_EQ(Input::PointerWentDown(), f.uiDown);
        EXPECT_EQ(Input::PointerWentUp(), f.uiUp);
    }
}

TEST_F(InputTest, ACancelledTouchEndsWithoutARelease) {
    Input::BeginFrame();
    Input::PointerDown(10.0f, 150.0f);
    Input::BeginFrame();
    Input::PointerCancel();
    EXPECT_TRUE(Input::touchWasCanceled());
    EXPECT_TRUE(Input::PointerCanceled());
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::PointerWentUp());
    Input::PointerMove(20.0f, 150.0f); // nothing moves a touch that is gone
    EXPECT_EQ(Input::GetTouch(0).position, engine::Vec2(10.0f, 150.0f));
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::PointerCanceled());
    EXPECT_TRUE(Input::touchWasCanceled()) << "remembered until the next touch";
    Input::PointerDown(10.0f, 150.0f);
    EXPECT_FALSE(Input::touchWasCanceled());
    Input::PointerUp();
    Input::BeginFrame();
    Input::PointerCancel(); // with no finger down: nothing to cancel
    EXPECT_FALSE(Input::PointerCanceled());
    EXPECT_FALSE(Input::touchWasCanceled());
}

} // namespace
