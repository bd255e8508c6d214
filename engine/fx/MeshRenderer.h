// Draws one of the engine's built-in meshes ("box", "sphere", "capsule", "cylinder", "plane",
// "quad", "blade0".."blade4", "diamond", "gate") at its object's transform, `size` being the
// mesh's extent before the transform's scale. Colours come from the shared materials, overridden
// per renderer by the property block.
#pragma once

#include <string>

#include "engine/fx/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
    TB_COMPONENT(MeshRenderer)
public:
    std::string mesh = "box";
    Vec3 size{1.0f, 1.0f, 1.0f};

    static void DescribeFields(Fields<MeshRenderer>& f);
};

} // namespace engine
