/*
 * Fills a label's text from the string table and stamps the table revision it read.
 */
#include "engine/fx/TextMeshLabel.h"

#include "engine/data/Codecs.h"
#include "engine/locale/Locale.h"

namespace engine {

TB_REGISTER_COMPONENT(TextMeshLabel, 0)

void TextMeshLabel::DescribeFields(Fields<TextMeshLabel>& f) {
    f.Field("text", &TextMeshLabel::text);
    f.Field("textId", &TextMeshLabel::textId);
    f.Field("color", &TextMeshLabel::color);
    f.Field("fontSize", &TextMeshLabel::fontSize);
}

void TextMeshLabel::Refresh() {
    revision_ = locale::Locale::revision();
    if (!textId.empty()) text = locale::Locale::Text(textId);
}

void TextMeshLabel::OnActivate() {
    // revision_ starts at 0 and the locale's at 1, so a label never refreshed looks its text up
    // here.
    if (revision_ != locale::Locale::revision()) Refresh();
}

} // namespace engine
