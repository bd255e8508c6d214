// The root of a piece of user interface. A screen canvas covers the whole screen and lays its
// children out for a portrait phone's reference resolution, scaled to the real screen by blending
// the width and height ratios (matchWidthOrHeight 0 follows the width, 1 the height). A world canvas
// (health labels above enemies) lives in the level and takes no taps.
#pragma once

#include <utility>

#include "engine/core/Math.h"
#include "engine/data/Fields.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

enum class CanvasMode { Screen, World };

class Canvas : public Component {
    TB_COMPONENT(Canvas)
public:
    static constexpr char kComponentFamily = 0;
    CanvasMode mode = CanvasMode::Screen;
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    // Follow the screen's short side instead (the width in portrait, the height in landscape), so a
    // layout made for one phone fits every phone of the same orientation edge to edge.
    bool matchShortSide = false;
    // Canvases with a higher order are drawn above and take taps first.
    int32_t sortingOrder = 0;
    // A fixed screen size in pixels; zero uses the input's screen size.
    Vec2 screenSizeOverride{0.0f};

    static void DescribeFields(Fields<Canvas>& f);

    // The screen in pixels (for a world canvas: the reference resolution in canvas units).
    Vec2 screenSize() const;
    // Pixels per reference unit.
    float scaleFactor() const;
    ScreenRect rect() const;

    // Taps are dispatched once per frame from here, early in the frame.
    void OnFrame() override;
    // A canvas is known to the UI system while it is active.
    void OnActivate() override;
    void OnDeactivate() override;

private:
    friend class UiSystem;
    int systemSlot_ = -1;
};

} // namespace engine::ui

template <> struct engine::EnumInfo<engine::ui::CanvasMode> {
    static constexpr std::pair<engine::ui::CanvasMode, const char*> values[] = {
        {engine::ui::CanvasMode::Screen, "Screen"},
        {engine::ui::CanvasMode::World, "World"},
    };
    static constexpr bool flags = false;
};
