/*
 * Registers the mesh renderer and describes its fields; the material list is the one inherited
 * from Renderer.
 */
#include "engine/fx/MeshRenderer.h"

#include "engine/data/Codecs.h"

namespace engine {

TB_REGISTER_COMPONENT(MeshRenderer, 0)

void MeshRenderer::DescribeFields(Fields<MeshRenderer>& f) {
    f.Field("mesh", &MeshRenderer::mesh);
    f.Field("size", &MeshRenderer::size);
    f.Field("materials", &Renderer::materials);
}

} // namespace engine
