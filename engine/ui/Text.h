// A text label: the string shown, its size in reference units, colour and alignment in its rect.
// What it shows comes from the string table when it has a text id (authored, or set by code with a
// number to fill in) or is a number or percentage set by code; it takes its text again whenever it
// becomes active after the language changed, and when RefreshTexts walks the scenes. A literal set
// with SetText stays as given.
#pragma once

#include <cstdint>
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
    std::string textId; // the string table's id of its text; empty: `text` as authored or set
    int textNumber = 0; // the number its table text counts ("+{n} DIAMONDS")
    std::string font;   // font asset name; empty is the default font
    float fontSize = 48.0f;
    TextAlignment alignment = TextAlignment::Center;

    static void DescribeFields(Fields<Text>& f);

    void SetText(std::string value);
    // The table's text of id, "{n}" filled with n (and its plural form chosen by n).
    void SetLocalized(std::string id, int n = 0);
    // n, or n as a percentage, written as the language writes numbers.
    void SetNumber(int64_t n);
    void SetPercent(int64_t n);
    // Takes the text again in the current language (nothing for a literal).
    void Refresh();

    void OnActivate() override;

private:
    enum class Source : uint8_t { Literal, Number, Percent };
    Source source_ = Source::Literal;
    int64_t n_ = 0;
    uint32_t revision_ = 0;
};

// Every label of every loaded scene (templates too) takes its text again: after a language change.
void RefreshTexts();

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
