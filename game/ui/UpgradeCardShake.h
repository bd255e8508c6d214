// UpgradeCardShake: the answer of one upgrade card to a tap the player cannot pay for. The card
// shakes sideways about its authored place for a moment and its hint label says what the next level
// costs, then the hint goes away. It runs on real time, so it also plays while game time is frozen,
// and it draws no random number.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine::ui {
class Text;
class UiRect;
} // namespace engine::ui

namespace Korvel {

class UpgradeCardShake {
public:
    // How a shake looks: seconds, largest sideways offset (reference pixels), swings a second, and
    // how long the hint stays.
    struct Look {
        float seconds = 0.4f;
        float distance = 28.0f;
        float swingsPerSecond = 9.0f;
        float hintSeconds = 1.6f;
    };

    // The card's rectangle and hint label (either may be missing); remembers the card's place.
    void Bind(engine::ui::UiRect* card, engine::ui::Text* hint);
    // Shakes the card; with a hint text, shows it (an empty text shows no hint).
    void Start(const Look& look, const std::string& hintText);
    // Advances by real seconds; puts the card back in place when the shake is over.
    void Advance(const Look& look, float seconds);
    // Ends at once: card in place, hint hidden.
    void Stop();
    bool running() const { return shakeLeft_ > 0.0f || hintLeft_ > 0.0f; }

private:
    engine::ui::UiRect* card_ = nullptr;
    engine::ui::Text* hint_ = nullptr;
    engine::Vec2 home_{0.0f};
    float shakeLeft_ = 0.0f;
    float hintLeft_ = 0.0f;
};

} // namespace Korvel
