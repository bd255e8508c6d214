// How large the player wants text: one factor every label's size is drawn at (1 normal; the large
// text setting raises it), and the factor by which each button's hit area grows with it, so a
// player who needs larger letters also gets larger targets. Process-wide, reset to 1 by the engine
// scope.
#pragma once

namespace engine::ui {

float TextScale();
void SetTextScale(float scale);

} // namespace engine::ui
