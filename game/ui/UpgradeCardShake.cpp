/*
 * Plays a refusal from two countdowns, one for the swing and one for the hint. Start loads them,
 * Advance runs them down and works out the card's offset afresh from home_, and Stop clears both.
 * Bind must come first, since it records home_.
 */
#include "game/ui/UpgradeCardShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StableMath.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace Korvel {

namespace {

void ShowHint(engine::ui::Text* hint, bool shown) {
    if (hint && hint->object().activeSelf() != shown) hint->object().SetActive(shown);
}

} // namespace

void UpgradeCardShake::Bind(engine::ui::UiRect* card, engine::ui::Text* hint) {
    // Runs while the old pointers are still held, so a card bound earlier goes back to its own
    // home before home_ is overwritten.
    Stop();
    card_ = card;
    hint_ = hint;
    if (card_) home_ = card_->anchoredPosition;
    ShowHint(hint_, false);
}

void UpgradeCardShake::Start(const Look& look, const std::string& hintText) {
    shakeLeft_ = look.seconds;
    if (hint_ && !hintText.empty()) {
        hint_->SetText(hintText);
        hintLeft_ = look.hintSeconds;
        ShowHint(hint_, true);
    }
}

void UpgradeCardShake::Advance(const Look& look, float seconds) {
    if (!running()) return;
    shakeLeft_ = std::max(shakeLeft_ - seconds, 0.0f);
    hintLeft_ = std::max(hintLeft_ - seconds, 0.0f);
    if (card_) {
        // A swing that dies out: full width at the tap, none at the end.
        const float elapsed = look.seconds - shakeLeft_;
        // With 0.4 seconds, 28 pixels and 9 swings, at 0.1 seconds in: the fade is 0.3 / 0.4 =
        // 0.75, the sine about -0.588 and the offset about -12.3. With no time left the fade is 0,
        // which lands the card exactly on home_.
        const float fade = look.seconds > 0.0f ? shakeLeft_ / look.seconds : 0.0f;
        const float swing = engine::stable::Sin(elapsed * look.swingsPerSecond * 6.2831853f);
        card_->anchoredPosition = home_ + engine::Vec2(look.distance * fade * swing, 0.0f);
    }
    if (hintLeft_ <= 0.0f) ShowHint(hint_, false);
}

void UpgradeCardShake::Stop() {
    shakeLeft_ = 0.0f;
    hintLeft_ = 0.0f;
    if (card_) card_->anchoredPosition = home_;
    ShowHint(hint_, false);
}

} // namespace Korvel
