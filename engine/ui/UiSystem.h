// The scene's user-interface service: the canvases (they register while active), the list of
// visible views, the view animations and alpha fades it advances each frame on real time, the hit
// test (topmost element that takes taps under a screen point), the tap dispatch from the input and
// the draw list the renderer walks.
//
// Draw and hit order: screen canvases by sortingOrder (equal orders in scene order), inside a canvas
// depth first in hierarchy order; later is on top. World canvases are drawn by the renderer in the
// level and take no taps.
//
// The shape of each canvas's tree (its objects in walk order with their views, rectangles, buttons
// and graphics) is kept and rebuilt only when the scene's structure or the set of canvases changed;
// what can change from frame to frame (activity, visibility, layout values, raycastTarget) is read
// as the walk goes. The pointer's answer is computed at most once per frame of input and point.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SlotList.h"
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

    // Views that are showing or visible, in the order they started showing.
    const std::vector<View*>& visibleViews();

    // The topmost element that takes taps at point (pixels), or nullptr.
    Graphic* HitTest(Scene& scene, Vec2 point);
    // The button a tap at point would go to (it may not be interactable), or nullptr.
    Button* ButtonAt(Scene& scene, Vec2 point);
    // HitTest for the pointer: the same answer, computed once per frame of input and point.
    Graphic* PointerHitTest(Scene& scene, Vec2 point);
    // Finger down and up on the same usable button clicks it. Runs once per frame.
    void DispatchPointer(Scene& scene);
    // Every drawn element of the screen canvases, bottom first (out is cleared first).
    void CollectDrawList(Scene& scene, std::vector<UiDrawItem>& out);

    // Bookkeeping called by canvases, views and graphics.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddVisible(View& view);
    void RemoveVisible(View& view);
    void AddAnimating(View& view);
    void RemoveAnimating(View& view);
    void AddFade(Graphic& graphic);
    void RemoveFade(Graphic& graphic);

    // The screen canvases in draw order (bottom first).
    const std::vector<Canvas*>& ScreenCanvases(Scene& scene);

private:
    // One object of a canvas's tree, in walk order (depth first, the canvas object first).
    struct Node {
        Object* object;
        const View* view;   // its first View, or nullptr
        const UiRect* rect; // its first UiRect, or nullptr
        Button* button;     // its first Button, or nullptr
        bool hasCanvas;     // a Canvas on it ends the search for a tap's button
        uint32_t parent;    // node index of the parent (the canvas object: itself)
        uint32_t end;       // one past the last node of its subtree
        uint32_t firstGraphic, graphicCount;
    };
    struct CanvasTree {
        Canvas* canvas;
        bool firstOnObject;              // only an object's first Canvas counts
        uint32_t firstAbove, aboveCount; // first Canvas of each object above it
        uint32_t firstNode, endNode;
    };
    struct NodeState {
        ScreenRect rect;
        float alpha;
        bool closed;
    };
    struct Hit {
        Graphic* graphic = nullptr;
        Button* button = nullptr;
    };
    struct PointerAnswer {
        uint64_t inputFrame = 0;
        uint64_t structure = 0;
        uint64_t canvases = 0;
        Vec2 point{0.0f};
        Hit hit;
        bool valid = false;
    };

    void EnsureTrees(Scene& scene);
    void BuildTree(Canvas& canvas);
    uint32_t AddNode(Object& object, uint32_t parent);
    const std::vector<const CanvasTree*>& ScreenTrees(Scene& scene);
    Hit HitAt(Scene& scene, Vec2 point);
    // Visits every active graphic of the screen canvases in draw order with its rectangle, the alpha
    // of the views above it, whether a view above it is closing (no taps) and its node.
    template <class Visit> void Walk(Scene& scene, Visit&& visit);

    SlotList<Canvas> canvasList_;
    uint64_t canvasVersion_ = 0;
    SlotList<View> visible_;
    std::vector<View*> visibleOrdered_;
    bool visibleDirty_ = false;
    SlotList<View> animating_;
    SlotList<Graphic> fades_;

    struct OrderedCanvas {
        size_t keyBegin, keyEnd; // its scene-order key in keys_
        Canvas* canvas;
    };
    std::vector<size_t> keys_;
    std::vector<OrderedCanvas> ordered_;
    std::vector<CanvasTree> trees_; // in scene order
    std::vector<Node> nodes_;
    std::vector<Graphic*> graphics_;
    std::vector<const Canvas*> above_;
    std::vector<NodeState> states_;
    std::vector<const CanvasTree*> screenTrees_;
    std::vector<Canvas*> screenCanvases_;
    uint64_t builtStructure_ = 0;
    uint64_t builtCanvases_ = 0;
    bool built_ = false;

    PointerAnswer pointer_;
    Button* pressed_ = nullptr;
    int64_t dispatchedFrame_ = -1;
};

} // namespace engine::ui
