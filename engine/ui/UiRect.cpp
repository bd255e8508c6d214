/*
 * Turns anchors, pivots and sizes into screen rectangles by recursing from an object up to its top
 * canvas and laying each level out inside the one above. A view's slide offset is added at each
 * level, so children move with a sliding ancestor. Nothing is cached: every call walks the parents
 * again.
 */
#include "engine/ui/UiRect.h"

#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/View.h"

namespace engine::ui {

void UiRect::DescribeFields(Fields<UiRect>& f) {
    f.Field("anchorMin", &UiRect::anchorMin);
    f.Field("anchorMax", &UiRect::anchorMax);
    f.Field("pivot", &UiRect::pivot);
    f.Field("anchoredPosition", &UiRect::anchoredPosition);
    f.Field("size", &UiRect::size);
}

// With anchors at 0 and 1 and no extra size, Compute yields exactly the parent's rectangle
// whatever the pivot is, so the pivot is left alone.
void UiRect::SetFill() {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    anchoredPosition = Vec2(0.0f);
    size = Vec2(0.0f);
}

// The search starts at the object itself, so an object carrying a canvas finds its own.
Canvas* FindCanvas(const Object& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (Canvas* c = t->object().GetComponent<Canvas>()) return c;
    return nullptr;
}

namespace {

// Slides of a view's show or hide animation move the view's rectangle.
ScreenRect Offset(const Object& object, ScreenRect r) {
    if (const View* v = object.GetComponent<View>()) {
        const Vec2 d = v->slideOffset(Vec2(r.width, r.height));
        r.x += d.x;
        r.y += d.y;
    }
    return r;
}

} // namespace

ScreenRect LayoutRect(const Object& object, const ScreenRect& parent, float scale) {
    const UiRect* rect = object.GetComponent<UiRect>();
    return Offset(object, rect ? rect->Compute(parent, scale) : parent);
}

ScreenRect ScreenRectOf(const Object& object) {
    const Transform* parent = object.transform().parent();
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        // A top canvas covers its screen; a nested one sits in its parent's layout like any element.
        if (!parent || !FindCanvas(parent->object())) return Offset(object, canvas->rect());
    }
    // A root object without a canvas has nothing to lay out in and starts from an empty rectangle
    // at the origin.
    const ScreenRect parentRect = parent ? ScreenRectOf(parent->object()) : ScreenRect{};
    // The scale comes from the nearest canvas, or is 1 when there is none, making one unit one
    // pixel.
    const Canvas* canvas = FindCanvas(object);
    return LayoutRect(object, parentRect, canvas ? canvas->scaleFactor() : 1.0f);
}

ScreenRect UiRect::screenRect() const {
    return ScreenRectOf(object());
}

TB_REGISTER_COMPONENT(UiRect, 0)

} // namespace engine::ui
