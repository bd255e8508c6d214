/*
 * Works out how large a canvas is and how many pixels one layout unit takes, and ties the canvas
 * to its scene's UiSystem. Activation adds it there and deactivation removes it; in between,
 * OnFrame asks that system to dispatch the pointer.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/StableMath.h"
#include "engine/data/Codecs.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Canvas::DescribeFields(Fields<Canvas>& f) {
    f.Field("mode", &Canvas::mode);
    f.Field("referenceResolution", &Canvas::referenceResolution);
    f.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    f.Field("matchShortSide", &Canvas::matchShortSide);
    f.Field("sortingOrder", &Canvas::sortingOrder);
    f.Field("screenSizeOverride", &Canvas::screenSizeOverride);
}

Vec2 Canvas::screenSize() const {
    if (mode == CanvasMode::World) return referenceResolution;
    // Both sides must be positive; an override with one side set is ignored.
    if (screenSizeOverride.x > 0.0f && screenSizeOverride.y > 0.0f) return screenSizeOverride;
    return Input::screenSize();
}

float Canvas::scaleFactor() const {
    if (mode == CanvasMode::World) return 1.0f;
    const Vec2 screen = screenSize();
    // A zero or negative size has no usable logarithm, so the scale stays neutral.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    // Blend in log space so that a screen twice as wide and half as high keeps the scale at 1.
    const float logWidth = engine::stable::Log2(screen.x / referenceResolution.x);
    const float logHeight = engine::stable::Log2(screen.y / referenceResolution.y);
    // For a 1920 x 1080 reference, a 2400 x 1080 screen follows its height and keeps scale 1.
    if (matchShortSide) return engine::stable::Exp2(screen.x <= screen.y ? logWidth : logHeight);
    // Halfway between a doubled width (log 1) and an unchanged height (log 0) the scale is 2^0.5,
    // about 1.41.
    return engine::stable::Exp2(Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

ScreenRect Canvas::rect() const {
    const Vec2 s = screenSize();
    return {0.0f, 0.0f, s.x, s.y};
}

void Canvas::OnFrame() {
    scene().System<UiSystem>().DispatchPointer(scene());
}

void Canvas::OnActivate() {
    scene().System<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDeactivate() {
    scene().System<UiSystem>().RemoveCanvas(*this);
}

TB_REGISTER_COMPONENT(Canvas, -1000)

} // namespace engine::ui
