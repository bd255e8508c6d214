// What every renderer of a shape shares: its shared materials and its property block, and how a
// colour property resolves from them. The concrete renderers (a built-in mesh, a posed stick
// figure, the road under a path) add what they draw; the game recolours any of them alike.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/fx/Material.h"
#include "engine/fx/MaterialPropertyBlock.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer : public Component {
public:
    std::vector<Material*> materials;

    // The first shared material (nullptr without one).
    Material* sharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }

    // Replaces the renderer's block with a copy of `block` (an empty block removes the overrides).
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    // Exchanges the renderer's block with `block`, storage and all: an override put in this way and
    // swapped back later copies nothing and allocates nothing.
    void SwapPropertyBlock(MaterialPropertyBlock& block) { std::swap(block_, block); }
    // Copies the renderer's block into `out`.
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    bool HasPropertyBlock() const { return !block_.isEmpty(); }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

    // What the renderer draws for a colour property: the block's value when it has one, else the
    // material's (material `index`), else opaque white.
    Color ResolveColor(std::string_view property, size_t index = 0) const;
    // Whether the block or the first material sets the property.
    bool HasColor(std::string_view property) const;

private:
    MaterialPropertyBlock block_;
};

} // namespace engine
