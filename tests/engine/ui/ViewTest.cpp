// Views: the show/hide state machine and its progress reports over frames, on real time; instant
// changes; the visible-view list and hiding all but one; authored visibility bindings.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/EngineScope.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/scene/Scene.h"
#include "engine/ui/View.h"

namespace {

using engine::ui::View;
using engine::ui::Visibility;

// Checks views by recording what they report. RecordingView stores each progress value with the
// state the view is in during the callback, and ViewListener stores what arrives through an
// authored binding. Tests make views with MakeView, start the scene, then call Show or Hide and
// step frames of known length, so that each report can be worked out from the animation's
// duration.
struct Reported {
    float f;
    Visibility state;
};

class RecordingView : public View {
    TB_COMPONENT(RecordingView)
public:
    // Passes on to the base view's field description, since this class adds no authored fields of
    // its own.
    static void DescribeFields(engine::Fields<RecordingView>& f) { DescribeView(f); }
    std::vector<Reported> reports;

protected:
    // The state is read inside the callback, which lets the tests check that the last report
    // already comes with the end state and not with Showing or Hiding.
    void OnVisibilityChanged(float f) override { reports.push_back({f, visibility()}); }
};
TB_REGISTER_COMPONENT(RecordingView, 0)

// A controller beside its view, called through the view's authored binding.
class ViewListener : public engine::Component {
    TB_COMPONENT(ViewListener)
public:
    static void DescribeFields(engine::Fields<ViewListener>&) {}
    std::vector<float> calls;
    void OnVisibilityChanged(float f) { calls.push_back(f); }
};
TB_REGISTER_COMPONENT(ViewListener, 0)
TB_BIND_OPERATION(ViewListener, OnVisibilityChanged)

class ViewTest : public ::testing::Test {
protected:
    // Call it before scene.Start, as the tests do, so that startHidden is set when the view
    // starts. Show and hide get the same duration; at the default 0.1, a frame of 0.05 is half an
    // animation.
    RecordingView& MakeView(const char* name, bool hidden, float duration = 0.1f) {
        auto& o = scene.CreateObject(name);
        auto* v = o.AddComponent<RecordingView>();
        v->viewName = name;
        v->startHidden = hidden;
        v->showAnimation.duration = duration;
        v->hideAnimation.duration = duration;
        return *v;
    }

    engine::EngineScope scope;
    engine::Scene scene;
};

TEST_F(ViewTest, ShowAndHideReportProgressEachFrameAndFinishInTheEndState) {
    RecordingView& v = MakeView("Main", true);
    scene.Start();
    ASSERT_TRUE(v.isHidden());

    engine::Time::SetTimeScale(0.0f); // a frozen game still animates its menus
    v.Show();
    EXPECT_EQ(v.visibility(), Visibility::Showing);
    EXPECT_TRUE(v.reports.empty()); // nothing is reported when a show starts
    ASSERT_EQ(View::VisibleViews(scene).size(), 1u);

    // Two frames of 0.05 over a duration of 0.1 give 0.5 and then 1. The end value is compared
    // exactly, so it must be 1 itself and not a rounded sum.
    scene.Frame(0.05);
    scene.Frame(0.05);
    ASSERT_EQ(v.reports.size(), 2u);
    EXPECT_NEAR(v.reports[0].f, 0.5f, 1e-4f);
    EXPECT_EQ(v.reports[0].state, Visibility::Showing);
    EXPECT_EQ(v.reports[1].f, 1.0f);
    EXPECT_EQ(v.reports[1].state, Visibility::Visible);

    v.reports.clear();
    v.Hide();
    EXPECT_EQ(v.visibility(), Visibility::Hiding);
    EXPECT_TRUE(View::VisibleViews(scene).empty()); // leaves the list when the hide starts
    scene.Frame(0.05);
    scene.Frame(0.05);
    // One frame more than the hide needs: a finished view must report nothing further, so the
    // count stays at 2.
    scene.Frame(0.05);
    ASSERT_EQ(v.reports.size(), 2u);
    EXPECT_NEAR(v.reports[0].f, 0.5f, 1e-4f);
    EXPECT_EQ(v.reports[0].state, Visibility::Hiding);
    EXPECT_EQ(v.reports[1].f, 0.0f);
    EXPECT_EQ(v.reports[1].state, Visibility::Hidden);
}

TEST_F(ViewTest, InstantChangesAndDisabledAnimationsReportOnlyTheEndState) {
    RecordingView& v = MakeView("Play", true);
    v.hideAnimation.enabled = false;
    scene.Start();

    // The report arrives inside the call, before any frame has run.
    v.Show(true);
    ASSERT_EQ(v.reports.size(), 1u);
    EXPECT_EQ(v.reports[0].f, 1.0f);
    EXPECT_EQ(v.reports[0].state, Visibility::Visible);

    v.Show(); // already visible: nothing
    v.Hide(); // animation disabled: at once
    ASSERT_EQ(v.reports.size(), 2u);
    EXPECT_EQ(v.reports[1].f, 0.0f);
    EXPECT_EQ(v.reports[1].state, Visibility::Hidden);
    scene.Frame(0.05);
    EXPECT_EQ(v.reports.size(), 2u);
}

TEST_F(ViewTest, ReversingAShowHidesFromTheCurrentProgress) {
    RecordingView& v = MakeView("Loading", true, 0.2f);
    scene.Start();
    v.Show();
    // 0.05 of a 0.2 second show reaches 0.25. The hide starts from there, so one more frame of
    // 0.05 finishes it; a hide starting from 1 would only have reached 0.75.
    scene.Frame(0.05); // 0.25
    v.Hide();
    scene.Frame(0.05); // back to 0
    ASSERT_EQ(v.reports.size(), 2u);
    EXPECT_EQ(v.reports[1].f, 0.0f);
    EXPECT_TRUE(v.isHidden());
}

TEST_F(ViewTest, HideVisibleViewsExceptHidesEveryOtherVisibleView) {
    RecordingView& a = MakeView("A", false);
    RecordingView& b = MakeView("B", false);
    RecordingView& c = MakeView("C", true);
    RecordingView& d = MakeView("D", false);
    scene.Start();
    // C started hidden and is now only showing, with no frame run, yet it counts as the fourth
    // visible view.
    c.Show();
    ASSERT_EQ(View::VisibleViews(scene).size(), 4u);

    // The last argument makes the hides instant, so the states can be checked without running a
    // frame.
    View::HideVisibleViewsExcept(scene, &b, true);
    EXPECT_TRUE(a.isHidden());
    EXPECT_TRUE(b.isVisible());
    EXPECT_TRUE(c.isHidden()); // a showing view is in the list too
    EXPECT_TRUE(d.isHidden());
    ASSERT_EQ(View::VisibleViews(scene).size(), 1u);
    EXPECT_EQ(View::VisibleViews(scene)[0], &b);

    // Showing the kept view again changes nothing; a deactivated view leaves the list.
    b.Show();
    // Empty for the whole test: neither starting visible, nor being the kept view, nor a repeated
    // Show makes a report.
    EXPECT_TRUE(b.reports.empty());
    b.object().SetActive(false);
    EXPECT_TRUE(View::VisibleViews(scene).empty());
    // A is hidden and out of the visible list by now, but it can still be found by name.
    EXPECT_EQ(View::Find(scene, "A"), &a);
}

TEST_F(ViewTest, AuthoredBindingReceivesTheProgress) {
    RecordingView& v = MakeView("Finish", true);
    auto& controllerObject = scene.CreateObject("Controller");
    auto* listener = controllerObject.AddComponent<ViewListener>();
    // The listener sits on another object and is reached by component and operation name; it must
    // get the same progress values as the view's own callback.
    v.visibilityChanged.push_back({&controllerObject, "ViewListener", "OnVisibilityChanged"});
    scene.Start();

    v.Show();
    scene.Frame(0.05);
    scene.Frame(0.05);
    ASSERT_EQ(listener->calls.size(), 2u);
    EXPECT_NEAR(listener->calls[0], 0.5f, 1e-4f);
    EXPECT_EQ(listener->calls[1], 1.0f);
}

} // namespace
