// A material: the shader kind the renderer draws with and its named colour properties. Materials
// are scene assets shared by every renderer that names them, so changing one recolours all of
// them; per-object colours go through a renderer's property block instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/fx/ColorProperty.h"
#include "engine/scene/Asset.h"

namespace engine {

class Material : public Asset {
    TB_ASSET(Material)
public:
    std::string shader = "lit"; // "lit", "unlit", "toon", "skybox", "particle", ...
    std::vector<ColorProperty> colors;

    static void DescribeFields(Fields<Material>& f);

    void SetColor(std::string_view property, const Color& value) {
        SetColorProperty(colors, property, value);
    }
    bool HasColor(std::string_view property) const { return FindColorProperty(colors, property) != nullptr; }
    // Opaque white when the property is missing.
    Color GetColor(std::string_view property) const;
};

} // namespace engine
