// The scene's user-interface service: the list of visible views, the view animations and alpha
// fades it advances each frame on real time, the hit test (topmost element that takes taps under a
// screen point), the tap dispatch from the input and the draw list the renderer walks.
//
// Draw and hit order: screen canvases by sortingOrder (equal orders in scene order), inside a canvas
// depth first in hierarchy order; later is on top. World canvases are drawn by the renderer in the
// level and take no taps.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/SceneSystem.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

class Button;
class Canvas;
class Graphic;
class View;

struct UiDrawItem {
    const Graphic* graphic = nullptr;
    ScreenRect rect;
    float alpha = 1.0f; // the views' alpha over the element, times nothing else
};

class UiSystem : public SceneSystem {
public:
    void Advance(Scene& scene, float scaledDelta, float unscaledDelta) override;
    void OnObjectsReleased(const std::vector<Object*>& objects) override;

    const std::vector<View*>& visibleViews() const { return visible_; }

    // The topmost element that takes taps at point (pixels), or nullptr.
    Graphic* HitTest(Scene& scene, Vec2 point);
    // The button a tap at point would go to (it may not be interactable), or nullptr.
    Button* ButtonAt(Scene& scene, Vec2 point);
    // Finger down and up on the same usable button clicks it. Runs once per frame.
    void DispatchPointer(Scene& scene);
    // Every drawn element of the screen canvases, bottom first (out is cleared first).
    void CollectDrawList(Scene& scene, std::vector<UiDrawItem>& out);

    // Bookkeeping called by views and graphics.
    void AddVisible(View& view);
    void RemoveVisible(View& view);
    void AddAnimating(View& view);
    void RemoveAnimating(View& view);
    void AddFade(Graphic& graphic);
    void RemoveFade(Graphic& graphic);

    // The screen canvases in draw order (bottom first).
    const std::vector<Canvas*>& ScreenCanvases(Scene& scene);

    // Visits every active graphic of the screen canvases in draw order with its rectangle, the alpha
    // of the views above it and whether a view above it is closing (no taps).
    template <class Visit> void Walk(Scene& scene, Visit&& visit);

private:
    template <class Visit>
    void WalkObject(Object& object, const ScreenRect& parent, float scale, float alpha, bool closed,
                    Visit& visit);

    std::vector<View*> visible_;
    std::vector<View*> animating_;
    std::vector<View*> animatingScratch_;
    std::vector<Graphic*> fades_;
    std::vector<Graphic*> fadesScratch_;
    std::vector<Canvas*> canvases_;
    Button* pressed_ = nullptr;
    int64_t dispatchedFrame_ = -1;
};

} // namespace engine::ui
