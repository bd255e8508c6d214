/*
 * Runs an element's alpha fade. CrossFadeAlpha stores the fade and enters the element in the UI
 * system's fading list, and AdvanceFade then moves color.a on; a positive fadeDuration_ is the
 * sign that a fade is running.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    if (duration <= 0.0f) {
        color.a = alpha;
        if (fadeDuration_ > 0.0f) {
            fadeDuration_ = 0.0f;
            scene().System<UiSystem>().RemoveFade(*this);
        }
        return;
    }
    const bool wasFading = fadeDuration_ > 0.0f;
    // Starting at the present alpha lets a new fade take over from a running one without a jump.
    fadeFrom_ = color.a;
    fadeTo_ = alpha;
    fadeElapsed_ = 0.0f;
    fadeDuration_ = duration;
    fadeUnscaled_ = ignoreTimeScale;
    // An element that was already fading has been added before and must not be added twice.
    if (!wasFading) scene().System<UiSystem>().AddFade(*this);
}

void Graphic::AdvanceFade(float scaledDelta, float unscaledDelta) {
    if (fadeDuration_ <= 0.0f) return;
    fadeElapsed_ += fadeUnscaled_ ? unscaledDelta : scaledDelta;
    const float t = Clamp01(fadeElapsed_ / fadeDuration_);
    color.a = Lerp(fadeFrom_, fadeTo_, t);
    if (t >= 1.0f) fadeDuration_ = 0.0f;
}

void Graphic::OnDeactivate() {
    // A fade stops with its element, at the alpha it had reached.
    if (fadeDuration_ > 0.0f) {
        fadeDuration_ = 0.0f;
        scene().System<UiSystem>().RemoveFade(*this);
    }
}

} // namespace engine::ui
