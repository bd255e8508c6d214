/*
 * Lists an image's authored fields, its own and those shared through Graphic, and keeps fill
 * amounts set through SetFillAmount within 0..1.
 */
#include "engine/ui/Image.h"

#include "engine/data/Codecs.h"

namespace engine::ui {

void Image::DescribeFields(Fields<Image>& f) {
    f.Field("sprite", &Image::sprite);
    f.Field("imageType", &Image::imageType);
    f.Field("fillMethod", &Image::fillMethod);
    f.Field("fillFromEnd", &Image::fillFromEnd);
    f.Field("fillAmount", &Image::fillAmount);
    DescribeGraphic(f);
}

void Image::SetFillAmount(float amount) {
    fillAmount = Clamp01(amount);
}

TB_REGISTER_COMPONENT(Image, 0)

} // namespace engine::ui
