// The renderer's GLSL sources, written once in the common subset of GLSL 3.30 core and GLSL ES
// 3.00; only the version line (and the ES precision line) differs between desktop, phone and web.
// The prologue also brings the shared distance fog (uFogColor, uFog, Fogged()).
#pragma once

#include <string>

namespace engine::gl {

enum class ShaderDialect { Desktop330, Es300 };

std::string ShaderPrologue(ShaderDialect dialect);

// Toon-shaded instanced meshes.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Sky gradient drawn behind everything from the view ray of each pixel.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Vertex-coloured ribbons (ropes, aim line).
extern const char* const kLineVertex;
extern const char* const kLineFragment;
// Atlas-textured quads: world (fogged, depth tested) and UI (pixels, on top).
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

} // namespace engine::gl
