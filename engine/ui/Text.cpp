/*
 * Registers the label as a component and lists its own fields by name before DescribeGraphic
 * receives the same list.
 */
#include "engine/ui/Text.h"

#include "engine/data/Codecs.h"

namespace engine::ui {

void Text::DescribeFields(Fields<Text>& f) {
    f.Field("text", &Text::text);
    f.Field("font", &Text::font);
    f.Field("fontSize", &Text::fontSize);
    f.Field("alignment", &Text::alignment);
    DescribeGraphic(f);
}

TB_REGISTER_COMPONENT(Text, 0)

} // namespace engine::ui
