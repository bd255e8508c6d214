#include "engine/fx/ColorProperty.h"

namespace engine {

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
    list.push_back({std::string(name), value});
}

} // namespace engine
