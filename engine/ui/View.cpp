/*
 * Moves a view through its four visibility states and keeps the scene's UiSystem lists in step
 * with them. Show and Hide set the starting state and enlist the view, AdvanceAnimation then moves
 * progress_ by elapsed time, and Finish settles the end state and makes the last report. The free
 * functions at the end walk up the transform parents to tell whether an object sits in a closed or
 * hidden view.
 */
#include "engine/ui/View.h"

#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void ViewAnimation::DescribeFields(Fields<ViewAnimation>& f) {
    f.Field("enabled", &ViewAnimation::enabled);
    f.Field("motion", &ViewAnimation::motion);
    f.Field("duration", &ViewAnimation::duration);
}

void View::DescribeFields(Fields<View>& f) {
    DescribeView(f);
}

void View::OnCreate() {
    if (startHidden) {
        visibility_ = Visibility::Hidden;
        progress_ = 0.0f;
    }
}

void View::OnActivate() {
    UiSystem& ui = scene().System<UiSystem>();
    // The lists are rebuilt from the kept state, because OnDeactivate leaves both without touching
    // visibility_ or progress_. A fade stopped at 0.4 goes on from 0.4.
    if (visibility_ == Visibility::Showing || visibility_ == Visibility::Visible) ui.AddVisible(*this);
    if (visibility_ == Visibility::Showing || visibility_ == Visibility::Hiding) ui.AddAnimating(*this);
}

void View::OnDeactivate() {
    UiSystem& ui = scene().System<UiSystem>();
    ui.RemoveVisible(*this);
    ui.RemoveAnimating(*this);
}

void View::Show(bool instant) {
    // This comes before the isActiveAndEnabled() test below; a view switched off by
    // deactivateWhenHidden would otherwise fail it and join no list.
    if (!object().activeSelf()) object().SetActive(true);
    if (!created()) { // not running yet (a parent is inactive): it will start out shown
        // Without this, OnCreate would hide the view again when it finally runs.
        startHidden = false;
        visibility_ = Visibility::Visible;
        progress_ = 1.0f;
        return;
    }
    instant = instant || !showAnimation.enabled || showAnimation.duration <= 0.0f;
    if (visibility_ == Visibility::Visible) return;
    if (visibility_ == Visibility::Showing && !instant) return;
    // progress_ is left alone, so a hide interrupted at 0.6 needs just the remaining 0.4: with a
    // 0.25 s show, 0.1 s.
    visibility_ = Visibility::Showing;
    if (isActiveAndEnabled()) {
        UiSystem& ui = scene().System<UiSystem>();
        ui.AddVisible(*this);
        if (!instant) ui.AddAnimating(*this);
    }
    if (instant) Finish(Visibility::Visible);
}

void View::Hide(bool instant) {
    if (!created()) { // not running yet: it will start out hidden
        startHidden = true;
        visibility_ = Visibility::Hidden;
        progress_ = 0.0f;
        return;
    }
    instant = instant || !hideAnimation.enabled || hideAnimation.duration <= 0.0f;
    if (visibility_ == Visibility::Hidden) return;
    if (visibility_ == Visibility::Hiding && !instant) return;
    visibility_ = Visibility::Hiding;
    if (isActiveAndEnabled()) {
        UiSystem& ui = scene().System<UiSystem>();
        // A closing view leaves the visible list here but is still drawn, since its animation runs
        // from the other list.
        ui.RemoveVisible(*this);
        if (!instant) ui.AddAnimating(*this);
    }
    if (instant) Finish(Visibility::Hidden);
}

void View::AdvanceAnimation(float unscaledDelta) {
    const float duration = currentAnimation().duration;
    // A delta of 0.05 s over 0.25 s gives a step of 0.2. A zero duration, possible if the field is
    // changed mid-animation, completes in one step instead of dividing by zero.
    const float step = duration > 0.0f ? unscaledDelta / duration : 1.0f;
    if (visibility_ == Visibility::Showing) {
        progress_ += step;
        if (progress_ >= 1.0f)
            Finish(Visibility::Visible);
        else
            ReportProgress();
    } else if (visibility_ == Visibility::Hiding) {
        progress_ -= step;
        if (progress_ <= 0.0f)
            Finish(Visibility::Hidden);
        else
            ReportProgress();
    }
}

void View::Finish(Visibility state) {
    visibility_ = state;
    progress_ = state == Visibility::Visible ? 1.0f : 0.0f;
    // Removal precedes the report, so a handler that starts the opposite animation keeps its new
    // place in the list.
    if (isActiveAndEnabled()) scene().System<UiSystem>().RemoveAnimating(*this);
    ReportProgress();
    // The state is tested again because a handler run by ReportProgress may have called Show;
    // deactivating then would undo it.
    if (state == Visibility::Hidden && deactivateWhenHidden && visibility_ == Visibility::Hidden)
        object().SetActive(false);
}

void View::ReportProgress() {
    // The copy gives all three receivers the same value even if one of them changes progress_.
    const float f = progress_;
    OnVisibilityChanged(f);
    VisibilityChanged.Raise(f);
    InvokeAll(visibilityChanged, *this, f);
}

float View::alpha() const {
    switch (visibility_) {
    case Visibility::Hidden:
        return 0.0f;
    case Visibility::Visible:
        return 1.0f;
    default:
        return currentAnimation().motion == ViewMotion::Fade ? progress_ : 1.0f;
    }
}

Vec2 View::slideOffset(Vec2 size) const {
    if (visibility_ != Visibility::Showing && visibility_ != Visibility::Hiding) return Vec2(0.0f);
    // At progress 0.25 a view 800 wide sliding from the left has away = 0.75 and sits at x = -600.
    const float away = 1.0f - progress_;
    switch (currentAnimation().motion) {
    case ViewMotion::SlideFromLeft:
        return {-size.x * away, 0.0f};
    case ViewMotion::SlideFromRight:
        return {size.x * away, 0.0f};
    case ViewMotion::SlideFromTop:
        return {0.0f, -size.y * away};
    case ViewMotion::SlideFromBottom:
        return {0.0f, size.y * away};
    default:
        return Vec2(0.0f);
    }
}

const std::vector<View*>& View::VisibleViews(Scene& scene) {
    return scene.System<UiSystem>().visibleViews();
}

void View::HideVisibleViewsExcept(Scene& scene, const View* except, bool instant) {
    // Hiding changes the list, so walk a copy of it.
    const std::vector<View*> snapshot = VisibleViews(scene);
    for (View* v : snapshot)
        if (v != except) v->Hide(instant);
}

View* View::Find(Scene& scene, std::string_view name) {
    std::vector<View*> views;
    for (Object* root : scene.roots()) {
        views.clear();
        root->GetComponentsInChildren<View>(views);
        for (View* v : views)
            if (v->viewName == name) return v;
    }
    return nullptr;
}

namespace {

// The walk starts at the object itself, so a view on that same object counts too, and one match at
// any depth is enough.
template <class Pred> bool AnyViewAbove(const Object& object, Pred pred) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const View* v = t->object().GetComponent<View>(); v && pred(*v)) return true;
    return false;
}

} // namespace

bool InsideClosedView(const Object& object) {
    return AnyViewAbove(object, [](const View& v) { return v.isHiding() || v.isHidden(); });
}

bool InsideHiddenView(const Object& object) {
    return AnyViewAbove(object, [](const View& v) { return v.isHidden(); });
}

TB_REGISTER_COMPONENT(View, 0)

} // namespace engine::ui
