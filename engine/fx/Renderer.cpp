/*
 * Looks up a colour in the property block first, then in a material.
 */
#include "engine/fx/Renderer.h"

namespace engine {

Color Renderer::ResolveColor(std::string_view property, size_t index) const {
    if (block_.HasColor(property)) return block_.GetColor(property);
    // An index past the list or a null entry falls through to white; HasColor looks at the first
    // material only.
    if (index < materials.size() && materials[index]) return materials[index]->GetColor(property);
    return Color{1.0f, 1.0f, 1.0f, 1.0f};
}

bool Renderer::HasColor(std::string_view property) const {
    if (block_.HasColor(property)) return true;
    const Material* m = sharedMaterial();
    return m && m->HasColor(property);
}

} // namespace engine
