// GLSL sources of Shaders.h.
#include "engine/render/gl/Shaders.h"

namespace engine::gl {

namespace {

// Distance fog shared by the shaders that draw into the world: linear from start to end, off
// when uFog.z is 0.
const char* const kFog = R"(
uniform vec4 uFogColor;
uniform vec3 uFog; // start, end, enabled
vec3 Fogged(vec3 colour, float dist) {
    float fog = uFog.z * clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    return mix(colour, uFogColor.rgb, fog);
}
)";

} // namespace

// The version directive has to come before everything but comments and blank space, so it leads
// and the shader bodies carry none. The ES precision lines must precede the fog code, since ES
// fragment shaders have no default float precision.
std::string ShaderPrologue(ShaderDialect dialect) {
    const std::string version = dialect == ShaderDialect::Es300
                                    ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                    : "#version 330 core\n";
    return version + kFog;
}

// A mat4 attribute takes four consecutive locations, so iModel fills 2 to 5 and iMain starts at 6.
// mat3(iModel) keeps normals perpendicular under rotation and uniform scale; the fragment shader
// restores their length.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iMain;
layout(location = 7) in vec4 iHighlight;
layout(location = 8) in vec4 iShadow;
layout(location = 9) in vec4 iRim;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vMain;
out vec4 vHighlight;
out vec4 vShadow;
out vec4 vRim;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iModel) * aNormal;
    vMain = iMain;
    vHighlight = iHighlight;
    vShadow = iShadow;
    vRim = iRim;
    gl_Position = uViewProj * world;
}
)";

// uLightDir points the way the light travels, hence the minus. The ramp runs over ndl -0.02 to
// 0.06, so ndl 0.02 gives an even mix of shadow and highlight. The rim starts once dot(n, v) falls
// below 0.42, is full at 0.30 and keeps 35% of its strength in shadow. Fog comes last, so unlit
// and emissive surfaces fade with distance too.
const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vMain;
in vec4 vHighlight;
in vec4 vShadow;
in vec4 vRim;
uniform float uEmission;
uniform float uUnlit;
uniform vec3 uLightDir;
uniform vec3 uCameraPos;
uniform vec4 uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 l = -normalize(uLightDir);
    vec3 v = normalize(uCameraPos - vWorld);
    if (dot(n, v) < 0.0) n = -n; // thin shapes seen from behind
    float ndl = dot(n, l);
    // Two hard bands with a thin smooth edge: the lit colour and the shadow colour.
    float ramp = smoothstep(-0.02, 0.06, ndl);
    vec3 lit = mix(vShadow.rgb, vHighlight.rgb, ramp);
    // A soft sheen where the light hits square on gives the toy-plastic look.
    lit += vHighlight.rgb * 0.10 * smoothstep(0.80, 0.86, ndl);
    lit += uAmbient.rgb * 0.08;
    float rimAmount = smoothstep(0.58, 0.70, 1.0 - max(dot(n, v), 0.0)) * vRim.a * (0.35 + 0.65 * ramp);
    lit = mix(lit, vRim.rgb, rimAmount * 0.85);
    lit = mix(lit, vMain.rgb, uEmission);
    vec3 colour = mix(lit, vMain.rgb, uUnlit);
    float dist = length(uCameraPos - vWorld);
    colour = Fogged(colour, dist);
    fragColor = vec4(colour, vMain.a);
}
)";

// Vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), so no vertex buffer is read. With z equal
// to w the depth lands on the far plane.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle covering the screen, from the vertex index alone.
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes; each point needs its own divide by w before the
// subtraction yields a world direction. A dir.y of 0.25 lies midway between -0.05 and 0.55 and
// mixes both colours evenly.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec4 uSkyTop;
uniform vec4 uSkyHorizon;
out vec4 fragColor;
void main() {
    vec4 nearP = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 farP = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farP.xyz / farP.w - nearP.xyz / nearP.w);
    float t = smoothstep(-0.05, 0.55, dir.y);
    fragColor = vec4(mix(uSkyHorizon.rgb, uSkyTop.rgb, t), 1.0);
}
)";

// Fog is worked out per vertex and interpolated along the ribbon; alpha stays as given.
const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec4 vColor;
void main() {
    float dist = length(uCameraPos - aPosition);
    vColor = vec4(Fogged(aColor.rgb, dist), aColor.a);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Converts v from the full atlas to the shorter texture: with 1024 atlas rows and a 256-row
// texture the scale is 4, so v 0.125 (row 128) becomes 0.5. With uFog.z at 0 the vertex colour
// passes through unchanged.
const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform float uAtlasScale; // the atlas's full height over the texture's (only the rows in use)
out vec2 vUv;
out vec4 vColor;
void main() {
    float dist = length(uCameraPos - aPosition);
    vColor = vec4(Fogged(aColor.rgb, dist), aColor.a);
    vUv = vec2(aUv.x, aUv.y * uAtlasScale);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The threshold sits just above 1/255, so practically invisible pixels are dropped and write no
// depth either.
const char* const kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uAtlas, vUv);
    fragColor = texel * vColor;
    if (fragColor.a < 0.004) discard;
}
)";

} // namespace engine::gl
