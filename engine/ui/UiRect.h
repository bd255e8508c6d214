// Rectangle layout of a user-interface element inside its parent's rectangle. Screen coordinates
// are pixels with the origin at the top left and y down, the same as the input's; anchors and the
// pivot are fractions of the parent (0,0 top left, 1,1 bottom right). anchoredPosition and size are
// in the canvas's reference units and are scaled to pixels by the canvas. With both anchors at one
// point the element has the given size; with stretched anchors size is added to the anchored span.
#pragma once

#include "engine/core/Math.h"
#include "engine/data/Fields.h"
#include "engine/scene/Component.h"

namespace engine::ui {

class Canvas;

struct ScreenRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const ScreenRect&) const = default;
};

class UiRect : public Component {
    TB_COMPONENT(UiRect)
public:
    static constexpr char kComponentFamily = 0;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 size{100.0f, 100.0f};

    static void DescribeFields(Fields<UiRect>& f);

    // Stretch to the whole parent.
    void SetFill();

    // Where the element is on the screen now, from the current screen size.
    ScreenRect screenRect() const;
    // The same inside a given parent rectangle at a given scale (pixels per reference unit).
    ScreenRect Compute(const ScreenRect& parent, float scale) const {
        const Vec2 origin{parent.x, parent.y};
        const Vec2 extent{parent.width, parent.height};
        const Vec2 lo = origin + anchorMin * extent;
        const Vec2 hi = origin + anchorMax * extent;
        const Vec2 sizePx = (hi - lo) + size * scale;
        const Vec2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition * scale;
        const Vec2 corner = pivotPoint - sizePx * pivot;
        return {corner.x, corner.y, sizePx.x, sizePx.y};
    }
};

// The canvas an element belongs to (nearest one up the hierarchy), or nullptr.
Canvas* FindCanvas(const Object& object);
// The rectangle of object inside its parent's rectangle at a scale: its UiRect's, the parent's when
// it has none, moved by a sliding view on the object.
ScreenRect LayoutRect(const Object& object, const ScreenRect& parent, float scale);
// The screen rectangle of any object: its UiRect's, or the rectangle of its parent when it has none
// (a canvas object covers its whole canvas).
ScreenRect ScreenRectOf(const Object& object);

} // namespace engine::ui
