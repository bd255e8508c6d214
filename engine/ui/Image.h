// An image: a sprite tinted by a colour, either whole or filled to a fraction (a progress overlay)
// from one side or around its centre. The fill only changes what is drawn, not what takes taps.
#pragma once

#include <string>

#include "engine/data/Fields.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Graphic {
    TB_COMPONENT(Image)
public:
    std::string sprite; // sprite asset name; empty draws the plain colour
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal fills from the left (or the right when fillFromEnd), vertical from the bottom (or the
    // top), radial clockwise from the top (or counter-clockwise).
    bool fillFromEnd = false;
    float fillAmount = 1.0f;

    static void DescribeFields(Fields<Image>& f);

    // Clamped to 0..1.
    void SetFillAmount(float amount);
    void SetSprite(std::string name) { sprite = std::move(name); }
};

} // namespace engine::ui

template <> struct engine::EnumInfo<engine::ui::ImageType> {
    static constexpr std::pair<engine::ui::ImageType, const char*> values[] = {
        {engine::ui::ImageType::Simple, "Simple"},
        {engine::ui::ImageType::Filled, "Filled"},
    };
    static constexpr bool flags = false;
};

template <> struct engine::EnumInfo<engine::ui::FillMethod> {
    static constexpr std::pair<engine::ui::FillMethod, const char*> values[] = {
        {engine::ui::FillMethod::Horizontal, "Horizontal"},
        {engine::ui::FillMethod::Vertical, "Vertical"},
        {engine::ui::FillMethod::Radial, "Radial"},
    };
    static constexpr bool flags = false;
};
