#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/View.h"

namespace engine::ui {
namespace {

template <class T> void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T> void RemoveItem(std::vector<T*>& list, const T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

template <class T> bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

void CollectCanvases(Object& object, std::vector<Canvas*>& out) {
    if (!object.activeInScene()) return;
    if (Canvas* c = object.GetComponent<Canvas>(); c && c->isActiveAndEnabled()) {
        if (c->mode == CanvasMode::Screen) out.push_back(c);
        return; // what is below belongs to this canvas
    }
    for (Transform* child : object.transform().children())
        CollectCanvases(child->object(), out);
}

} // namespace

void UiSystem::Advance(Scene& scene, float scaledDelta, float unscaledDelta) {
    // Callbacks may show or hide other views, so walk a copy and skip views that left meanwhile.
    animatingScratch_.assign(animating_.begin(), animating_.end());
    for (View* v : animatingScratch_)
        if (Contains(animating_, v)) v->AdvanceAnimation(unscaledDelta);

    fadesScratch_.assign(fades_.begin(), fades_.end());
    for (Graphic* g : fadesScratch_) {
        if (!Contains(fades_, g)) continue;
        g->AdvanceFade(scaledDelta, unscaledDelta);
        if (!g->fading()) RemoveItem(fades_, g);
    }
}

void UiSystem::OnObjectsReleased(const std::vector<Object*>&) {
    if (pressed_ && pressed_->object().beingReleased()) pressed_ = nullptr;
    auto released = [](const Component* c) { return c->object().beingReleased(); };
    std::erase_if(visible_, released);
    std::erase_if(animating_, released);
    std::erase_if(fades_, released);
}

void UiSystem::AddVisible(View& view) {
    AddOnce(visible_, &view);
}
void UiSystem::RemoveVisible(View& view) {
    RemoveItem(visible_, static_cast<const View*>(&view));
}
void UiSystem::AddAnimating(View& view) {
    AddOnce(animating_, &view);
}
void UiSystem::RemoveAnimating(View& view) {
    RemoveItem(animating_, static_cast<const View*>(&view));
}
void UiSystem::AddFade(Graphic& graphic) {
    AddOnce(fades_, &graphic);
}
void UiSystem::RemoveFade(Graphic& graphic) {
    RemoveItem(fades_, static_cast<const Graphic*>(&graphic));
}

const std::vector<Canvas*>& UiSystem::ScreenCanvases(Scene& scene) {
    canvases_.clear();
    for (Object* root : scene.roots())
        CollectCanvases(*root, canvases_);
    // By sorting order, ties in scene order: an insertion sort, stable like std::stable_sort but
    // without its scratch buffer (there are only a few canvases, and this runs on every press).
    for (size_t i = 1; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i];
        size_t j = i;
        for (; j > 0 && c->sortingOrder < canvases_[j - 1]->sortingOrder; --j)
            canvases_[j] = canvases_[j - 1];
        canvases_[j] = c;
    }
    return canvases_;
}

template <class Visit>
void UiSystem::WalkObject(Object& object, const ScreenRect& parent, float scale, float alpha, bool closed,
                          Visit& visit) {
    if (!object.activeInScene()) return;
    if (const View* v = object.GetComponent<View>(); v && v->isActiveAndEnabled()) {
        if (v->isHidden()) return;
        alpha *= v->alpha();
        closed = closed || v->isHiding();
    }
    const ScreenRect rect = LayoutRect(object, parent, scale);
    for (const auto& c : object.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
            visit(*g, rect, alpha, closed);
    for (Transform* child : object.transform().children())
        WalkObject(child->object(), rect, scale, alpha, closed, visit);
}

template <class Visit> void UiSystem::Walk(Scene& scene, Visit&& visit) {
    for (Canvas* canvas : ScreenCanvases(scene)) {
        Object& root = canvas->object();
        const float scale = canvas->scaleFactor();
        // The canvas object itself covers the screen; its children lay out inside it.
        ScreenRect rect = canvas->rect();
        float alpha = 1.0f;
        bool closed = false;
        if (const View* v = root.GetComponent<View>(); v && v->isActiveAndEnabled()) {
            if (v->isHidden()) continue;
            alpha = v->alpha();
            closed = v->isHiding();
            const Vec2 d = v->slideOffset(Vec2(rect.width, rect.height));
            rect.x += d.x;
            rect.y += d.y;
        }
        for (const auto& c : root.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled())
                visit(*g, rect, alpha, closed);
        for (Transform* child : root.transform().children())
            WalkObject(child->object(), rect, scale, alpha, closed, visit);
    }
}

Graphic* UiSystem::HitTest(Scene& scene, Vec2 point) {
    Graphic* top = nullptr;
    Walk(scene, [&](Graphic& g, const ScreenRect& rect, float, bool closed) {
        if (g.raycastTarget && !closed && rect.Contains(point)) top = &g;
    });
    return top;
}

Button* UiSystem::ButtonAt(Scene& scene, Vec2 point) {
    Graphic* g = HitTest(scene, point);
    if (!g) return nullptr;
    for (Transform* t = &g->object().transform(); t; t = t->parent()) {
        if (Button* b = t->object().GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
        if (t->object().GetComponent<Canvas>()) break;
    }
    return nullptr;
}

void UiSystem::DispatchPointer(Scene& scene) {
    if (dispatchedFrame_ == scene.frameNumber()) return;
    dispatchedFrame_ = scene.frameNumber();
    if (Input::PointerCanceled()) pressed_ = nullptr; // an interrupted tap clicks nothing
    if (Input::PointerWentDown()) pressed_ = ButtonAt(scene, Input::mousePosition());
    if (Input::PointerWentUp()) {
        Button* pressed = pressed_;
        pressed_ = nullptr;
        if (pressed && ButtonAt(scene, Input::mousePosition()) == pressed && pressed->usable())
            pressed->Click();
    }
}

void UiSystem::CollectDrawList(Scene& scene, std::vector<UiDrawItem>& out) {
    out.clear();
    Walk(scene, [&](Graphic& g, const ScreenRect& rect, float alpha, bool) {
        out.push_back({&g, rect, alpha});
    });
}

} // namespace engine::ui
