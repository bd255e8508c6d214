#include "engine/fx/ColorProperty.h"

#include "engine/data/Codecs.h"

namespace engine {

void ColorProperty::DescribeFields(Fields<ColorProperty>& f) {
    f.Field("name", &ColorProperty::name);
    f.Field("value", &ColorProperty::value);
}

const ColorProperty* FindColorProperty(const std::vector<ColorProperty>& list, std::string_view name) {
    for (const ColorProperty& p : list)
        if (p.name == name) return &p;
    return nullptr;
}

void SetColorProperty(std::vector<ColorProperty>& list, std::string_view name, const Color& value) {
    for (ColorProperty& p : list)
        if (p.name == name) {
            p.value = value;
            return;
        }
    // A handful at once: a property block usually gets three or four colours in a row.
    if (list.capacity() == 0) list.reserve(4);
    list.push_back({std::string(name), value});
}

} // namespace engine
