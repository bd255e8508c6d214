// A bar showing a value between a minimum and a maximum: its fill element's right anchor follows
// the normalised value. Changing the bounds keeps the value inside them.
#pragma once

#include "engine/data/Fields.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

class Slider : public Component {
    TB_COMPONENT(Slider)
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    UiRect* fillRect = nullptr;

    static void DescribeFields(Fields<Slider>& f);

    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetValue(float v);
    // 0..1 between the bounds (0 when the bounds are equal).
    float normalizedValue() const;

    void OnActivate() override { Refresh(); }

private:
    void Refresh();
};

} // namespace engine::ui
