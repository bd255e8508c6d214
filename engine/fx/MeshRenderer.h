// Draws one of the engine's built-in meshes ("box", "sphere", "capsule", "cylinder", "plane",
// "blade0".."blade4", "diamond", "gate", "stickman") at its object's transform, `size` being the
// mesh's extent before the transform's scale. Colours come from the shared materials, overridden
// per renderer by the property block.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/fx/Material.h"
#include "engine/fx/MaterialPropertyBlock.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshRenderer : public Component {
    TB_COMPONENT(MeshRenderer)
public:
    std::string mesh = "box";
    Vec3 size{1.0f, 1.0f, 1.0f};
    std::vector<Material*> materials;

    static void DescribeFields(Fields<MeshRenderer>& f) {
        f.Field("mesh", &MeshRenderer::mesh);
        f.Field("size", &MeshRenderer::size);
        f.Field("materials", &MeshRenderer::materials);
    }

    // The first shared material (nullptr without one).
    Material* sharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }

    // Replaces the renderer's block with a copy of `block` (an empty block removes the overrides).
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    // Copies the renderer's block into `out`.
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

    // What the renderer draws for a colour property: the block's value when it has one, else the
    // material's (material `index`), else opaque white.
    Color ResolveColor(std::string_view property, size_t index = 0) const;

private:
    MaterialPropertyBlock block_;
};

} // namespace engine
