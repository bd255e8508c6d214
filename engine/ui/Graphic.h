// What text labels and images share: a colour (its alpha fades), whether the element takes taps,
// and alpha fades over a duration that by default ignore the game's time scale (menus freeze time).
#pragma once

#include <utility>

#include "engine/core/Math.h"
#include "engine/data/Fields.h"
#include "engine/scene/Component.h"

namespace engine::ui {

class Graphic : public Component {
public:
    static constexpr char kComponentFamily = 0; // every graphic type, for the UI's cached walk
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

    // Fades color.a to alpha over duration seconds (real time unless ignoreTimeScale is false);
    // a duration of 0 sets it at once. A new fade replaces a running one.
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = true);
    bool fading() const { return fadeDuration_ > 0.0f; }

    // Advanced by the UI system once per frame.
    void AdvanceFade(float scaledDelta, float unscaledDelta);

    void OnDeactivate() override;

protected:
    friend class UiSystem;
    template <class T> static void DescribeGraphic(Fields<T>& f) {
        f.template Field<Color>("color", static_cast<Color T::*>(&Graphic::color));
        f.template Field<bool>("raycastTarget", static_cast<bool T::*>(&Graphic::raycastTarget));
    }

private:
    float fadeFrom_ = 0.0f;
    float fadeTo_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
    bool fadeUnscaled_ = true;
    int fadeSlot_ = -1; // index in the UI system's fading list
};

} // namespace engine::ui
