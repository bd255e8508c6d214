/*
 * Registers the label as a component and binds its three authored fields to the names scene data
 * uses.
 */
#include "engine/fx/TextMeshLabel.h"

#include "engine/data/Codecs.h"

namespace engine {

TB_REGISTER_COMPONENT(TextMeshLabel, 0)

void TextMeshLabel::DescribeFields(Fields<TextMeshLabel>& f) {
    f.Field("text", &TextMeshLabel::text);
    f.Field("color", &TextMeshLabel::color);
    f.Field("fontSize", &TextMeshLabel::fontSize);
}

} // namespace engine
