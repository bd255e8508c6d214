// Colour overrides for one renderer on top of its shared materials: objects that share a material
// can differ in colour without a copy of the material.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/fx/ColorProperty.h"

namespace engine {

class MaterialPropertyBlock {
public:
    void SetColor(std::string_view property, const Color& value) {
        SetColorProperty(colors_, property, value);
    }
    bool HasColor(std::string_view property) const { return FindColorProperty(colors_, property) != nullptr; }
    // Opaque white when the property is missing.
    Color GetColor(std::string_view property) const {
        const ColorProperty* p = FindColorProperty(colors_, property);
        return p ? p->value : Color{1.0f, 1.0f, 1.0f, 1.0f};
    }
    bool isEmpty() const { return colors_.empty(); }
    void Clear() { colors_.clear(); }
    // Room for n colours, so that filling the block up to them later allocates nothing.
    void Reserve(size_t n) { colors_.reserve(n); }
    const std::vector<ColorProperty>& colors() const { return colors_; }

private:
    std::vector<ColorProperty> colors_;
};

} // namespace engine
