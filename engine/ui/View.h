// Named views: full-screen (or partial) pieces of interface shown and hidden as a whole, animated or
// at once. A view goes Hidden -> Showing -> Visible -> Hiding -> Hidden; its progress runs 0..1
// while showing and 1..0 while hiding, on real time (menus freeze the game's time scale).
//
// Each animated frame reports the progress to OnVisibilityChanged(f) (for subclasses), to the
// VisibilityChanged event and to the authored visibilityChanged bindings. The last report of a show
// is f = 1 with the state already Visible; the last report of a hide is f = 0 with the state already
// Hidden; an instant show or hide makes only that last report. Nothing is reported when a show or
// hide starts.
//
// The scene keeps the list of visible views: a view joins it when a show starts and leaves it when
// a hide starts (or when it stops being active). A hidden view is not drawn and takes no taps; a
// hiding view is drawn and takes no taps.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/data/Fields.h"
#include "engine/scene/Component.h"
#include "engine/ui/Operations.h"

namespace engine::ui {

enum class Visibility { Hidden, Showing, Visible, Hiding };

enum class ViewMotion { Fade, SlideFromLeft, SlideFromRight, SlideFromTop, SlideFromBottom };

struct ViewAnimation {
    bool enabled = true;
    ViewMotion motion = ViewMotion::Fade;
    float duration = 0.25f;
    static void DescribeFields(Fields<ViewAnimation>& f);
};

class View : public Component {
    TB_COMPONENT(View)
public:
    static constexpr char kComponentFamily = 0; // views and their subclasses, for the UI's cached walk
    std::string viewName;
    bool startHidden = false;
    // Deactivate the view's object once fully hidden; showing activates it again.
    bool deactivateWhenHidden = false;
    ViewAnimation showAnimation;
    ViewAnimation hideAnimation;
    std::vector<OperationBinding> visibilityChanged;

    Event<float> VisibilityChanged;

    static void DescribeFields(Fields<View>& f);

    // Animated unless instant is set or the animation is disabled. Showing a view that is showing or
    // visible (hiding one that is hiding or hidden) changes nothing, except that an instant call
    // finishes a running animation at once. The opposite call reverses from the current progress.
    void Show(bool instant = false);
    void Hide(bool instant = false);

    Visibility visibility() const { return visibility_; }
    bool isVisible() const { return visibility_ == Visibility::Visible; }
    bool isHidden() const { return visibility_ == Visibility::Hidden; }
    bool isShowing() const { return visibility_ == Visibility::Showing; }
    bool isHiding() const { return visibility_ == Visibility::Hiding; }
    // 0 hidden .. 1 visible.
    float progress() const { return progress_; }

    // What the animation does to the view now: its alpha and the offset of its rectangle.
    float alpha() const;
    Vec2 slideOffset(Vec2 size) const;

    // Views that are showing or visible, in the order they started showing.
    static const std::vector<View*>& VisibleViews(Scene& scene);
    // Snapshot of the visible views, then hides each one other than except.
    static void HideVisibleViewsExcept(Scene& scene, const View* except, bool instant = false);
    // The first active view of that name.
    static View* Find(Scene& scene, std::string_view name);

    // Advanced by the UI system once per frame while animating.
    void AdvanceAnimation(float unscaledDelta);

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

protected:
    virtual void OnVisibilityChanged(float f) {}

    // For subclasses' DescribeFields.
    template <class T> static void DescribeView(Fields<T>& f);

private:
    const ViewAnimation& currentAnimation() const {
        return visibility_ == Visibility::Hiding ? hideAnimation : showAnimation;
    }
    void ReportProgress();
    void Finish(Visibility state);

    friend class UiSystem;
    Visibility visibility_ = Visibility::Visible;
    float progress_ = 1.0f;
    int visibleSlot_ = -1;   // index in the UI system's visible list
    int animatingSlot_ = -1; // index in the UI system's animating list
};

// True when the object sits inside a view that is hiding or hidden (it takes no taps).
bool InsideClosedView(const Object& object);
// True when the object sits inside a hidden view (it is not drawn).
bool InsideHiddenView(const Object& object);

} // namespace engine::ui

template <> struct engine::EnumInfo<engine::ui::ViewMotion> {
    using M = engine::ui::ViewMotion;
    static constexpr std::pair<M, const char*> values[] = {
        {M::Fade, "Fade"},
        {M::SlideFromLeft, "SlideFromLeft"},
        {M::SlideFromRight, "SlideFromRight"},
        {M::SlideFromTop, "SlideFromTop"},
        {M::SlideFromBottom, "SlideFromBottom"},
    };
    static constexpr bool flags = false;
};

template <> struct engine::EnumInfo<engine::ui::Visibility> {
    using V = engine::ui::Visibility;
    static constexpr std::pair<V, const char*> values[] = {
        {V::Hidden, "Hidden"}, {V::Showing, "Showing"}, {V::Visible, "Visible"}, {V::Hiding, "Hiding"}};
    static constexpr bool flags = false;
};

template <class T> void engine::ui::View::DescribeView(Fields<T>& f) {
    f.template Field<std::string>("viewName", static_cast<std::string T::*>(&View::viewName));
    f.template Field<bool>("startHidden", static_cast<bool T::*>(&View::startHidden));
    f.template Field<bool>("deactivateWhenHidden", static_cast<bool T::*>(&View::deactivateWhenHidden));
    f.template Field<ViewAnimation>("showAnimation", static_cast<ViewAnimation T::*>(&View::showAnimation));
    f.template Field<ViewAnimation>("hideAnimation", static_cast<ViewAnimation T::*>(&View::hideAnimation));
    f.template Field<std::vector<OperationBinding>>(
        "visibilityChanged", static_cast<std::vector<OperationBinding> T::*>(&View::visibilityChanged));
}
