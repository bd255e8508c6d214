/*
 * Describes the fields of a material and looks up its colours by name, giving opaque white for a
 * name it lacks.
 */
#include "engine/fx/Material.h"

#include "engine/data/Codecs.h"

namespace engine {

TB_REGISTER_ASSET(Material)

void Material::DescribeFields(Fields<Material>& f) {
    f.Field("shader", &Material::shader);
    f.Field("colors", &Material::colors);
}

Color Material::GetColor(std::string_view property) const {
    const ColorProperty* p = FindColorProperty(colors, property);
    return p ? p->value : Color{1.0f, 1.0f, 1.0f, 1.0f};
}

} // namespace engine
