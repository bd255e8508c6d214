/*
 * Each setter stores its number and then runs Refresh, which clamps the value and moves the fill's
 * anchors; a field written directly shows no effect until the next Refresh.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/data/Codecs.h"

namespace engine::ui {

void Slider::DescribeFields(Fields<Slider>& f) {
    f.Field("minValue", &Slider::minValue);
    f.Field("maxValue", &Slider::maxValue);
    f.Field("value", &Slider::value);
    f.Field("fillRect", &Slider::fillRect);
}

void Slider::SetMinValue(float v) {
    minValue = v;
    Refresh();
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    Refresh();
}

void Slider::SetValue(float v) {
    value = v;
    Refresh();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::Refresh() {
    // The bounds may be given in reverse, and std::clamp is undefined when its low exceeds its
    // high. With minValue 10, maxValue 0 and value 4, the fill gets (4 - 10) / (0 - 10) = 0.6.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    value = std::clamp(value, lo, hi);
    if (fillRect) {
        fillRect->anchorMin.x = 0.0f;
        fillRect->anchorMax.x = normalizedValue();
    }
}

TB_REGISTER_COMPONENT(Slider, 0)

} // namespace engine::ui
