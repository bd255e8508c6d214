/*
 * Lays out the screen canvases, finds what lies under a point and turns pointer presses into
 * button clicks. EnsureTrees flattens the registered canvases into shared node and graphic arrays,
 * ScreenTrees picks and orders the trees that count now, and Walk goes through them working out
 * rectangles, alpha and closing state. Hit testing and the draw list are both visitors of that one
 * walk, so taps and drawing agree on order. Running animations and fades sit in slot lists, whose
 * slot numbers are stored in the views and graphics themselves.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextScale.h"
#include "engine/ui/View.h"

namespace engine::ui {
namespace {

// The component as a member of family T, told from its type alone.
template <class T> T* As(Component& c) {
    // Compares the address of T's tag, not its value: the tags of View and UiRect both hold 0 and
    // still differ, while a subclass that inherits a tag matches its base's family.
    return c.type().family == &T::kComponentFamily ? static_cast<T*>(&c) : nullptr;
}

Canvas* FirstCanvas(const Object& object) {
    for (const auto& c : object.components())
        if (Canvas* canvas = As<Canvas>(*c)) return canvas;
    return nullptr;
}

// Appends where an object stands in the scene's depth-first order: its root's index, then its
// sibling index at each level down.
void AppendSceneOrderKey(Scene& scene, const Object& object, std::vector<size_t>& out) {
    // The climb collects indices from the object up to its root, so only the part appended here is
    // reversed. The third child of the first child of root 1 is pushed as 2, 0, 1 and becomes 1,
    // 0, 2.
    const size_t first = out.size();
    const Transform* t = &object.transform();
    for (; t->parent(); t = t->parent())
        out.push_back(static_cast<size_t>(t->siblingIndex()));
    const auto& roots = scene.roots();
    out.push_back(static_cast<size_t>(std::find(roots.begin(), roots.end(), &t->object()) - roots.begin()));
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

void Slide(const View& view, ScreenRect& rect) {
    const Vec2 d = view.slideOffset(Vec2(rect.width, rect.height));
    rect.x += d.x;
    rect.y += d.y;
}

} // namespace

void UiSystem::Advance(Scene&, float scaledDelta, float unscaledDelta) {
    // Callbacks may show or hide other views: the lists skip what leaves them meanwhile.
    animating_.ForEach([&](View& v) { v.AdvanceAnimation(unscaledDelta); });
    fades_.ForEach([&](Graphic& g) {
        g.AdvanceFade(scaledDelta, unscaledDelta);
        if (!g.fading()) fades_.Remove(g.fadeSlot_);
    });
}

void UiSystem::OnObjectsReleased(const std::vector<Object*>&) {
    // Forgotten here, or lifting the finger later would go to a button that is gone.
    if (pressed_ && pressed_->object().beingReleased()) pressed_ = nullptr;
    if (pointer_.hit.graphic && pointer_.hit.graphic->object().beingReleased()) pointer_.valid = false;
    if (pointer_.hit.button && pointer_.hit.button->object().beingReleased()) pointer_.valid = false;
    // A fade can run on an element that never became active, so it leaves only here.
    fades_.ForEach([&](Graphic& g) {
        if (g.object().beingReleased()) fades_.Remove(g.fadeSlot_);
    });
}

// ---------------------------------------------------------------- lists

void UiSystem::AddCanvas(Canvas& canvas) {
    canvasList_.Add(&canvas, canvas.systemSlot_);
    // The new version makes EnsureTrees rebuild and PointerHitTest drop its kept answer.
    ++canvasVersion_;
}
void UiSystem::RemoveCanvas(Canvas& canvas) {
    canvasList_.Remove(canvas.systemSlot_);
    ++canvasVersion_;
}
void UiSystem::AddVisible(View& view) {
    // A view already listed keeps its place, so a repeated call does not change the order.
    if (SlotList<View>::Contains(view.visibleSlot_)) return;
    visible_.Add(&view, view.visibleSlot_);
    visibleDirty_ = true;
}
void UiSystem::RemoveVisible(View& view) {
    if (!SlotList<View>::Contains(view.visibleSlot_)) return;
    visible_.Remove(view.visibleSlot_);
    visibleDirty_ = true;
}
void UiSystem::AddAnimating(View& view) {
    animating_.Add(&view, view.animatingSlot_);
}
void UiSystem::RemoveAnimating(View& view) {
    animating_.Remove(view.animatingSlot_);
}
void UiSystem::AddFade(Graphic& graphic) {
    fades_.Add(&graphic, graphic.fadeSlot_);
}
void UiSystem::RemoveFade(Graphic& graphic) {
    fades_.Remove(graphic.fadeSlot_);
}

const std::vector<View*>& UiSystem::visibleViews() {
    // Adding or removing a view only marks the list dirty. The vector handed out earlier keeps its
    // contents until the next call here, which refills it in place.
    if (visibleDirty_) {
        visibleDirty_ = false;
        visibleOrdered_.clear();
        visible_.ForEach([&](View& v) { visibleOrdered_.push_back(&v); });
    }
    return visibleOrdered_;
}

// ---------------------------------------------------------------- the canvases' trees

void UiSystem::EnsureTrees(Scene& scene) {
    if (built_ && builtStructure_ == scene.structureVersion() && builtCanvases_ == canvasVersion_) return;
    built_ = true;
    builtStructure_ = scene.structureVersion();
    builtCanvases_ = canvasVersion_;
    // The kept lists are reused, so that a rebuild during play allocates nothing once they have grown.
    keys_.clear();
    ordered_.clear();
    canvasList_.ForEach([&](Canvas& c) {
        const size_t first = keys_.size();
        AppendSceneOrderKey(scene, c.object(), keys_);
        // Keys are held as offsets because keys_ may reallocate while later canvases append
        // theirs.
        ordered_.push_back({first, keys_.size(), &c});
    });
    // A canvas's key is a prefix of the keys below it, so it sorts before canvases nested in it:
    // {0}, then {0, 2}, then {1}. Canvases on one object have equal keys; their order is of no
    // consequence, as ScreenTrees accepts only the object's first.
    std::sort(ordered_.begin(), ordered_.end(), [&](const OrderedCanvas& a, const OrderedCanvas& b) {
        return std::lexicographical_compare(keys_.begin() + static_cast<std::ptrdiff_t>(a.keyBegin),
                                            keys_.begin() + static_cast<std::ptrdiff_t>(a.keyEnd),
                                            keys_.begin() + static_cast<std::ptrdiff_t>(b.keyBegin),
                                            keys_.begin() + static_cast<std::ptrdiff_t>(b.keyEnd));
    });
    trees_.clear();
    nodes_.clear();
    graphics_.clear();
    above_.clear();
    for (const OrderedCanvas& o : ordered_)
        BuildTree(*o.canvas);
    // Walk indexes states_ by node and holds references into it, so it gets its full size before
    // any walk starts.
    states_.resize(nodes_.size());
}

void UiSystem::BuildTree(Canvas& canvas) {
    CanvasTree tree{};
    tree.canvas = &canvas;
    tree.firstOnObject = FirstCanvas(canvas.object()) == &canvas;
    tree.firstAbove = static_cast<uint32_t>(above_.size());
    // Activity is not looked at here, since it can change without a rebuild. ScreenTrees checks
    // these canvases each time.
    for (const Transform* t = canvas.object().transform().parent(); t; t = t->parent())
        if (const Canvas* c = FirstCanvas(t->object())) above_.push_back(c);
    tree.aboveCount = static_cast<uint32_t>(above_.size()) - tree.firstAbove;
    tree.firstNode = static_cast<uint32_t>(nodes_.size());
    // The canvas object is given its own index as parent, which is how the climb in HitAt
    // recognises the top. A nested canvas has nodes both in its own tree and in the outer one.
    AddNode(canvas.object(), tree.firstNode);
    tree.endNode = static_cast<uint32_t>(nodes_.size());
    trees_.push_back(tree);
}

uint32_t UiSystem::AddNode(Object& object, uint32_t parent) {
    const uint32_t index = static_cast<uint32_t>(nodes_.size());
    Node node{&object, nullptr, nullptr, nullptr, false, parent, 0, static_cast<uint32_t>(graphics_.size()),
              0};
    for (const auto& cp : object.components()) {
        Component& c = *cp;
        if (Graphic* g = As<Graphic>(c)) {
            // An object's graphics are gathered before its children are entered, so they form one
            // unbroken run that firstGraphic and graphicCount can describe.
            graphics_.push_back(g);
            ++node.graphicCount;
        } else if (const View* v = As<View>(c)) {
            if (!node.view) node.view = v;
        } else if (const UiRect* r = As<UiRect>(c)) {
            if (!node.rect) node.rect = r;
        } else if (Button* b = As<Button>(c)) {
            if (!node.button) node.button = b;
        } else if (As<Canvas>(c)) {
            node.hasCanvas = true;
        }
    }
    nodes_.push_back(node);
    for (Transform* child : object.transform().children())
        AddNode(child->object(), index);
    // Set through the index, because adding children may have moved the array. A node at 3 with
    // two childless children at 4 and 5 gets end 6, which lets Walk jump over the whole subtree.
    nodes_[index].end = static_cast<uint32_t>(nodes_.size());
    return index;
}

const std::vector<const UiSystem::CanvasTree*>& UiSystem::ScreenTrees(Scene& scene) {
    EnsureTrees(scene);
    screenTrees_.clear();
    for (const CanvasTree& tree : trees_) {
        const Canvas& c = *tree.canvas;
        // The pointers collected below point into trees_, so they hold only until the next
        // rebuild.
        if (!tree.firstOnObject || !c.isActiveAndEnabled() || c.mode != CanvasMode::Screen) continue;
        // What is below an active canvas belongs to that canvas.
        bool owned = false;
        // One active canvas above is enough, whatever its mode. Under a screen canvas that is
        // itself walked, these nodes are already part of its tree and would otherwise be visited
        // twice.
        for (uint32_t i = 0; i < tree.aboveCount && !owned; ++i)
            owned = above_[tree.firstAbove + i]->isActiveAndEnabled();
        if (!owned) screenTrees_.push_back(&tree);
    }
    // By sorting order, ties in scene order: a stable insertion sort (there are only a few).
    for (size_t i = 1; i < screenTrees_.size(); ++i) {
        const CanvasTree* t = screenTrees_[i];
        size_t j = i;
        // The strict comparison never moves a tree past one of equal order: 2, 0, 2 becomes 0, 2,
        // 2 with the two 2s still in scene order.
        for (; j > 0 && t->canvas->sortingOrder < screenTrees_[j - 1]->canvas->sortingOrder; --j)
            screenTrees_[j] = screenTrees_[j - 1];
        screenTrees_[j] = t;
    }
    return screenTrees_;
}

const std::vector<Canvas*>& UiSystem::ScreenCanvases(Scene& scene) {
    screenCanvases_.clear();
    for (const CanvasTree* t : ScreenTrees(scene))
        screenCanvases_.push_back(t->canvas);
    return screenCanvases_;
}

template <class Visit> void UiSystem::Walk(Scene& scene, Visit&& visit) {
    auto visitGraphics = [&](const Node& n, uint32_t index, const NodeState& s) {
        for (uint32_t g = 0; g < n.graphicCount; ++g) {
            Graphic& graphic = *graphics_[n.firstGraphic + g];
            if (graphic.isActiveAndEnabled()) visit(graphic, s.rect, s.alpha, s.closed, index);
        }
    };
    for (const CanvasTree* tree : ScreenTrees(scene)) {
        const Canvas& canvas = *tree->canvas;
        const float scale = canvas.scaleFactor();
        const uint32_t first = tree->firstNode;
        const Node& root = nodes_[first];
        // The canvas object itself covers the screen; its children lay out inside it.
        NodeState& rs = states_[first];
        // A UiRect on the canvas object is not applied. The object's own activity needs no test
        // either, since ScreenTrees has already required an active canvas.
        rs = NodeState{canvas.rect(), 1.0f, false};
        if (root.view && root.view->isActiveAndEnabled()) {
            if (root.view->isHidden()) continue;
            rs.alpha = root.view->alpha();
            rs.closed = root.view->isHiding();
            Slide(*root.view, rs.rect);
        }
        visitGraphics(root, first, rs);
        for (uint32_t i = first + 1; i < tree->endNode;) {
            const Node& n = nodes_[i];
            if (!n.object->activeInScene()) {
                // Skipped nodes keep old values in states_, but nothing reads them, because their
                // descendants are skipped as well.
                i = n.end;
                continue;
            }
            // Parents come before their children in the array, so this state has already been
            // filled during the same walk.
            const NodeState& ps = states_[n.parent];
            NodeState& s = states_[i];
            s = NodeState{n.rect ? n.rect->Compute(ps.rect, scale) : ps.rect, ps.alpha, ps.closed};
            if (n.view && n.view->isActiveAndEnabled()) {
                if (n.view->isHidden()) {
                    i = n.end;
                    continue;
                }
                // Alphas multiply down the tree: a view at 0.5 inside another at 0.5 draws at
                // 0.25. Closing is passed down too, so an open view inside a hiding one takes no
                // taps.
                s.alpha *= n.view->alpha();
                s.closed = s.closed || n.view->isHiding();
            }
            // The shift goes into the stored rectangle, so children laid out from it move along.
            if (n.view) Slide(*n.view, s.rect);
            visitGraphics(n, i, s);
            ++i;
        }
    }
}

// ---------------------------------------------------------------- taps

UiSystem::Hit UiSystem::HitAt(Scene& scene, Vec2 point) {
    Hit hit;
    uint32_t node = 0;
    // Large text grows every button's hit area with it, about the button's centre.
    const float grow = TextScale();
    Walk(scene, [&](Graphic& g, const ScreenRect& rect, float, bool closed, uint32_t index) {
        if (!g.raycastTarget || closed) return;
        ScreenRect area = rect;
        // Only graphics on the button's own object grow, and a scale below 1 shrinks nothing. At
        // 1.5, a width of 100 starting at x 200 becomes 150 starting at 175, with the centre still
        // at 250.
        if (grow > 1.0f && nodes_[index].button) {
            area.x -= rect.width * (grow - 1.0f) * 0.5f;
            area.y -= rect.height * (grow - 1.0f) * 0.5f;
            area.width *= grow;
            area.height *= grow;
        }
        if (area.Contains(point)) {
            // The walk runs bottom first, so each later match replaces the earlier one and the
            // topmost remains.
            hit.graphic = &g;
            node = index;
        }
    });
    if (!hit.graphic) return hit;
    // The nearest button at or above the element, up to its canvas.
    for (uint32_t k = node;; k = nodes_[k].parent) {
        const Node& n = nodes_[k];
        // A disabled button is passed over and the search goes on upwards. The node's button is
        // tried before the canvas test below, so a button on the canvas object itself can still be
        // found.
        if (n.button && n.button->isActiveAndEnabled()) {
            hit.button = n.button;
            break;
        }
        if (n.hasCanvas || n.parent == k) break;
    }
    return hit;
}

Graphic* UiSystem::HitTest(Scene& scene, Vec2 point) {
    return HitAt(scene, point).graphic;
}

Button* UiSystem::ButtonAt(Scene& scene, Vec2 point) {
    return HitAt(scene, point).button;
}

Graphic* UiSystem::PointerHitTest(Scene& scene, Vec2 point) {
    PointerAnswer& a = pointer_;
    // Within one input frame the same point gets the same answer, even if visibility or layout
    // changes in between, unless the structure or the set of canvases changes.
    if (!a.valid || a.inputFrame != Input::frameNumber() || a.point != point ||
        a.structure != scene.structureVersion() || a.canvases != canvasVersion_) {
        a.hit = HitAt(scene, point);
        a.inputFrame = Input::frameNumber();
        a.point = point;
        a.structure = scene.structureVersion();
        a.canvases = canvasVersion_;
        a.valid = true;
    }
    return a.hit.graphic;
}

void UiSystem::DispatchPointer(Scene& scene) {
    if (dispatchedFrame_ == scene.frameNumber()) return;
    dispatchedFrame_ = scene.frameNumber();
    auto buttonUnderPointer = [&] {
        PointerHitTest(scene, Input::mousePosition());
        return pointer_.hit.button;
    };
    if (Input::PointerCanceled()) pressed_ = nullptr; // an interrupted tap clicks nothing
    // Down is handled before up, so a tap that starts and ends within one frame still clicks.
    if (Input::PointerWentDown()) pressed_ = buttonUnderPointer();
    if (Input::PointerWentUp()) {
        Button* pressed = pressed_;
        // Cleared before Click, so that whatever the click runs finds no press pending.
        pressed_ = nullptr;
        // Only the two ends of the press are compared: sliding off and back onto the button still
        // clicks. Whether it is usable is asked at the lift, not at the press.
        if (pressed && buttonUnderPointer() == pressed && pressed->usable()) pressed->Click();
    }
}

void UiSystem::CollectDrawList(Scene& scene, std::vector<UiDrawItem>& out) {
    out.clear();
    // The closing flag is ignored here, so a hiding view is still drawn while HitAt refuses its
    // taps.
    Walk(scene, [&](Graphic& g, const ScreenRect& rect, float alpha, bool, uint32_t) {
        out.push_back({&g, rect, alpha});
    });
}

} // namespace engine::ui
