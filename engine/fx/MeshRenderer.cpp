#include "engine/fx/MeshRenderer.h"

#include "engine/data/Codecs.h"

namespace engine {

TB_REGISTER_COMPONENT(MeshRenderer, 0)

Color MeshRenderer::ResolveColor(std::string_view property, size_t index) const {
    if (block_.HasColor(property)) return block_.GetColor(property);
    if (index < materials.size() && materials[index]) return materials[index]->GetColor(property);
    return Color{1.0f, 1.0f, 1.0f, 1.0f};
}

} // namespace engine
