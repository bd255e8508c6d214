// A focus change as every platform reports it: a loss takes the held finger away (cancelled, never
// released) and raises the loss once; a gain raises the gain.
#include <gtest/gtest.h>

#include "engine/EngineScope.h"
#include "engine/input/Input.h"
#include "engine/platform/Focus.h"

namespace {

using engine::Focus;
using engine::Input;

struct Counter {
    int lost = 0, gained = 0;
    void Lost() { ++lost; }
    void Gained() { ++gained; }
};

TEST(FocusTest, ALossCancelsTheHeldFingerAndRaisesOnce) {
    engine::EngineScope scope;
    Counter counter;
    auto lost = Focus::OnFocusLost().Subscribe<&Counter::Lost>(&counter);
    auto gained = Focus::OnFocusGained().Subscribe<&Counter::Gained>(&counter);
    Input::BeginFrame();
    Input::PointerDown(10.0f, 20.0f);
    Input::BeginFrame();
    Focus::Set(false);
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "no release: a release would throw";
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::touchWasCanceled());
    Focus::Set(false); // already lost: nothing more
    EXPECT_EQ(counter.lost, 1);
    EXPECT_FALSE(Focus::hasFocus());
    Focus::Set(true);
    EXPECT_EQ(counter.gained, 1);
    EXPECT_TRUE(Focus::hasFocus());
}

} // namespace
