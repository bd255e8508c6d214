// A text label: the string shown, its size in reference units, colour and alignment in its rect.
#pragma once

#include <string>

#include "engine/data/Fields.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Graphic {
    TB_COMPONENT(Text)
public:
    Text() { raycastTarget = false; } // labels let taps through unless authored otherwise
    std::string text;
    std::string font; // font asset name; empty is the default font
    float fontSize = 48.0f;
    TextAlignment alignment = TextAlignment::Center;

    static void DescribeFields(Fields<Text>& f);

    void SetText(std::string value) { text = std::move(value); }
};

} // namespace engine::ui

template <> struct engine::EnumInfo<engine::ui::TextAlignment> {
    using A = engine::ui::TextAlignment;
    static constexpr std::pair<A, const char*> values[] = {
        {A::TopLeft, "TopLeft"},         {A::Top, "Top"},
        {A::TopRight, "TopRight"},       {A::Left, "Left"},
        {A::Center, "Center"},           {A::Right, "Right"},
        {A::BottomLeft, "BottomLeft"},   {A::Bottom, "Bottom"},
        {A::BottomRight, "BottomRight"},
    };
    static constexpr bool flags = false;
};
