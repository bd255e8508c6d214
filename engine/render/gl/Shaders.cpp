// GLSL sources of Shaders.h.
#include "engine/render/gl/Shaders.h"

namespace engine::gl {

std::string ShaderPrologue(ShaderDialect dialect) {
    if (dialect == ShaderDialect::Es300)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iTint;
layout(location = 7) in vec4 iRim;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vTint;
out vec4 vRim;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iModel) * aNormal;
    vTint = iTint;
    vRim = iRim;
    gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vTint;
in vec4 vRim;
uniform vec4 uMain;
uniform vec4 uHighlight;
uniform vec4 uShadow;
uniform vec4 uRim;
uniform float uEmission;
uniform float uUnlit;
uniform vec3 uLightDir;
uniform vec3 uCameraPos;
uniform vec4 uAmbient;
uniform vec4 uFogColor;
uniform vec3 uFog; // start, end, enabled
out vec4 fragColor;
void main() {
    vec3 base = uMain.rgb * vTint.rgb;
    vec3 n = normalize(vNormal);
    vec3 l = -normalize(uLightDir);
    vec3 v = normalize(uCameraPos - vWorld);
    float ndl = dot(n, l);
    // Two hard bands with a thin smooth edge: lit (highlight) and shadow.
    float ramp = smoothstep(-0.02, 0.06, ndl);
    vec3 lit = base * mix(uShadow.rgb, uHighlight.rgb, ramp);
    // A brighter cap where the light hits square on gives the plastic toy look.
    lit += base * 0.12 * smoothstep(0.82, 0.86, ndl);
    vec4 rim = vRim.a > 0.0 ? vRim : uRim;
    float rimAmount = smoothstep(0.62, 0.72, 1.0 - max(dot(n, v), 0.0)) * rim.a * ramp;
    lit = mix(lit, rim.rgb, rimAmount);
    lit = mix(lit, base, uEmission);
    vec3 colour = mix(lit, base, uUnlit);
    float dist = length(uCameraPos - vWorld);
    float fog = uFog.z * clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    colour = mix(colour, uFogColor.rgb, fog);
    fragColor = vec4(colour, uMain.a * vTint.a);
}
)";

const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle covering the screen, from the vertex index alone.
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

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

const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec4 uFogColor;
uniform vec3 uFog;
out vec4 vColor;
void main() {
    float dist = length(uCameraPos - aPosition);
    float fog = uFog.z * clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    vColor = vec4(mix(aColor.rgb, uFogColor.rgb, fog), aColor.a);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec4 uFogColor;
uniform vec3 uFog;
out vec2 vUv;
out vec4 vColor;
void main() {
    float dist = length(uCameraPos - aPosition);
    float fog = uFog.z * clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    vColor = vec4(mix(aColor.rgb, uFogColor.rgb, fog), aColor.a);
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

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
