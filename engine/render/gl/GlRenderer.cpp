// The GL submission of a frame. State is set explicitly before each pass so passes never depend
// on what the previous one left behind.
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {
namespace {

// Returns 0 on failure, with the stage and the driver's log in error; on success error is left
// alone and the caller owns the shader.
GLuint Compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = CreateShader(type);
    // ShaderSource wants an array of strings, here an array of one; null lengths mean the text is
    // read up to its terminator.
    const char* text = src.c_str();
    ShaderSource(s, 1, &text, nullptr);
    CompileShader(s);
    GLint ok = 0;
    GetShaderiv(s, COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        GetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        DeleteShader(s);
        return 0;
    }
    return s;
}

void Uniform(GLint loc, const Color& c) {
    // GetUniformLocation gives -1 for a uniform the linked program does not use; such a uniform is
    // skipped.
    if (loc >= 0) Uniform4f(loc, c.r, c.g, c.b, c.a);
}

constexpr GLsizei kInstanceStride = sizeof(render::MeshInstance);

// The atlas texture's least height in rows.
constexpr int kMinAtlasRows = 256;

// A float vertex attribute of `count` components at byte `offset` of a `stride`-byte vertex.
void FloatAttribute(GLuint index, GLint count, GLsizei stride, size_t offset) {
    EnableVertexAttribArray(index);
    // The attribute records the buffer bound to ARRAY_BUFFER now, so that must be bound first.
    // With a buffer bound, the last argument is a byte offset and not an address.
    VertexAttribPointer(index, count, FLOAT, FALSE, stride, reinterpret_cast<const void*>(offset));
}

// A vertex array with one array buffer of its own, both bound.
void NewVertexArray(GLuint& vao, GLuint& vbo) {
    GenVertexArrays(1, &vao);
    BindVertexArray(vao);
    GenBuffers(1, &vbo);
    BindBuffer(ARRAY_BUFFER, vbo);
}

} // namespace

// Shutdown deletes GL objects, so the context must still be current here unless Shutdown or
// LoseContext has already run.
GlRenderer::~GlRenderer() {
    Shutdown();
}

// Compiles both stages behind the dialect's prologue, links them and looks up the uniforms of all
// the passes. A name the program lacks gets location -1, which lets one Program type serve all
// four programs. dialect_ must be set before the call.
bool GlRenderer::Build(Program& p, const char* vs, const char* fs, std::string& error) {
    const std::string prologue = ShaderPrologue(dialect_);
    GLuint v = Compile(VERTEX_SHADER, prologue + vs, error);
    if (!v) return false;
    GLuint f = Compile(FRAGMENT_SHADER, prologue + fs, error);
    if (!f) {
        DeleteShader(v);
        return false;
    }
    p.id = CreateProgram();
    AttachShader(p.id, v);
    AttachShader(p.id, f);
    LinkProgram(p.id);
    // An attached shader is only marked for deletion and lives on until the program lets go of it,
    // so v and f need not be kept.
    DeleteShader(v);
    DeleteShader(f);
    GLint ok = 0;
    GetProgramiv(p.id, LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        GetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        return false;
    }
    auto u = [&](const char* name) { return GetUniformLocation(p.id, name); };
    p.viewProj = u("uViewProj");
    p.cameraPos = u("uCameraPos");
    p.fogColor = u("uFogColor");
    p.fog = u("uFog");
    p.main = u("uMain");
    p.highlight = u("uHighlight");
    p.shadow = u("uShadow");
    p.rim = u("uRim");
    p.emission = u("uEmission");
    p.unlit = u("uUnlit");
    p.lightDir = u("uLightDir");
    p.ambient = u("uAmbient");
    p.invViewProj = u("uInvViewProj");
    p.skyTop = u("uSkyTop");
    p.skyHorizon = u("uSkyHorizon");
    p.atlas = u("uAtlas");
    p.atlasScale = u("uAtlasScale");
    return true;
}

// The quad program is built at once because the UI needs it; with deferWorld the other three wait
// until Render meets a frame whose world is not hidden. Clearing worldBuilt_ and worldError_ makes
// a new Init, such as one after a lost context, build them again. ready_ turns true last, since
// Render draws nothing until it is set.
bool GlRenderer::Init(ShaderDialect dialect, std::string& error, bool deferWorld) {
    dialect_ = dialect;
    worldBuilt_ = false;
    worldError_.clear();
    if (!Build(quad_, kQuadVertex, kQuadFragment, error)) return false;
    if (!deferWorld && !BuildWorldPrograms(error)) return false;
    UploadMeshes();
    CreateStreams();
    CreateAtlasTexture();
    ready_ = true;
    return true;
}

// A failure is kept in worldError_ and handed back on later calls, so Render does not recompile
// failing shaders every frame; Init clears it. Build's messages start with the stage or "link: "
// even when the driver's log is empty, so an empty worldError_ means no failure so far.
bool GlRenderer::BuildWorldPrograms(std::string& error) {
    if (worldBuilt_) return true;
    if (!worldError_.empty()) {
        error = worldError_;
        return false;
    }
    worldBuilt_ = Build(mesh_, kMeshVertex, kMeshFragment, error) &&
                  Build(sky_, kSkyVertex, kSkyFragment, error) &&
                  Build(line_, kLineVertex, kLineFragment, error);
    if (!worldBuilt_) worldError_ = error;
    return worldBuilt_;
}

void GlRenderer::UploadMeshes() {
    // Each mesh's vertex array reads positions and normals from its own buffer and, per instance,
    // the model matrix and the four colours (attributes 2..9) from the shared instance buffer.
    GenBuffers(1, &instanceVbo_);
    for (int k = 0; k < render::kMeshKindCount; ++k) {
        render::MeshData data = render::BuildMesh(static_cast<render::MeshKind>(k));
        GpuMesh& m = meshes_[static_cast<size_t>(k)];
        NewVertexArray(m.vao, m.vbo);
        BufferData(ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(render::MeshVertex)),
                   data.vertices.data(), STATIC_DRAW);
        FloatAttribute(0, 3, sizeof(render::MeshVertex), offsetof(render::MeshVertex, position));
        FloatAttribute(1, 3, sizeof(render::MeshVertex), offsetof(render::MeshVertex, normal));
        GenBuffers(1, &m.ibo);
        // Bound while m.vao is bound, so the vertex array remembers it and DrawMeshes need not
        // bind it again.
        BindBuffer(ELEMENT_ARRAY_BUFFER, m.ibo);
        BufferData(ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                   data.indices.data(), STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        m.triangles = m.indexCount / 3;
        // Divisor 1 advances these attributes once per instance. Their pointers are left to
        // DrawMeshes, because they depend on where each batch starts in the instance buffer.
        for (GLuint a = 2; a < 10; ++a) {
            EnableVertexAttribArray(a);
            VertexAttribDivisor(a, 1);
        }
    }
}

// The attribute pointers are set just once: Stream replaces a buffer's storage but keeps its name,
// so they stay valid.
void GlRenderer::CreateStreams() {
    NewVertexArray(lineVao_, lineVbo_);
    FloatAttribute(0, 3, sizeof(render::LineVertex), offsetof(render::LineVertex, position));
    FloatAttribute(1, 4, sizeof(render::LineVertex), offsetof(render::LineVertex, color));

    NewVertexArray(quadVao_, quadVbo_);
    FloatAttribute(0, 3, sizeof(render::QuadVertex), offsetof(render::QuadVertex, position));
    FloatAttribute(1, 2, sizeof(render::QuadVertex), offsetof(render::QuadVertex, uv));
    FloatAttribute(2, 4, sizeof(render::QuadVertex), offsetof(render::QuadVertex, color));

    // The sky triangle reads no vertex attributes, but a core profile still refuses to draw
    // without a vertex array bound.
    GenVertexArrays(1, &emptyVao_);
    BindVertexArray(0);
}

void GlRenderer::CreateAtlasTexture() {
    GenTextures(1, &atlasTex_);
    BindTexture(TEXTURE_2D, atlasTex_);
    TexParameteri(TEXTURE_2D, TEXTURE_MIN_FILTER, LINEAR);
    TexParameteri(TEXTURE_2D, TEXTURE_MAG_FILTER, LINEAR);
    TexParameteri(TEXTURE_2D, TEXTURE_WRAP_S, CLAMP_TO_EDGE);
    TexParameteri(TEXTURE_2D, TEXTURE_WRAP_T, CLAMP_TO_EDGE);
    atlasRows_ = 0; // storage comes with the first upload, as tall as the atlas then is
    atlasRevision_ = 0;
}

void GlRenderer::SizeAtlasTexture(int usedRows) {
    // Powers of two from kMinAtlasRows up, so growing sprite by sprite reallocates a few times
    // at most; the shader scales v by kSize / rows, so the atlas's coordinates stay as they are.
    int rows = std::min(kMinAtlasRows, render::Atlas::kSize);
    // With 300 used rows, 256 doubles once to 512, provided kSize is at least that.
    while (rows < usedRows && rows < render::Atlas::kSize)
        rows *= 2;
    // The texture never shrinks, and a height that already fits keeps its storage and contents.
    if (rows <= atlasRows_) return;
    BindTexture(TEXTURE_2D, atlasTex_);
    TexImage2D(TEXTURE_2D, 0, RGBA8, render::Atlas::kSize, rows, 0, RGBA, UNSIGNED_BYTE, nullptr);
    atlasRows_ = rows;
    atlasRevision_ = 0; // the new storage has none of the atlas yet
}

void GlRenderer::Shutdown() {
    // Makes a second call, or one after LoseContext, do nothing, so no handle is deleted twice.
    if (!ready_) return;
    for (GpuMesh& m : meshes_) {
        DeleteBuffers(1, &m.vbo);
        DeleteBuffers(1, &m.ibo);
        DeleteVertexArrays(1, &m.vao);
    }
    GLuint buffers[] = {instanceVbo_, lineVbo_, quadVbo_};
    DeleteBuffers(3, buffers);
    GLuint arrays[] = {lineVao_, quadVao_, emptyVao_};
    DeleteVertexArrays(3, arrays);
    DeleteTextures(1, &atlasTex_);
    for (Program* p : {&mesh_, &sky_, &line_, &quad_})
        DeleteProgram(p->id);
    ready_ = false;
}

// The objects went with the context, so their handles are forgotten without any GL delete call.
// The capacities return to 0 so that the first Stream into a new buffer allocates it. Render
// returns 0 until Init has run again.
void GlRenderer::LoseContext() {
    meshes_ = {};
    instanceVbo_ = lineVao_ = lineVbo_ = quadVao_ = quadVbo_ = emptyVao_ = 0;
    instanceCap_ = lineCap_ = quadCap_ = 0;
    atlasTex_ = 0;
    atlasRows_ = 0;
    worldBuilt_ = false;
    atlasRevision_ = 0;
    for (Program* p : {&mesh_, &sky_, &line_, &quad_})
        *p = Program{};
    ready_ = false;
}

void GlRenderer::Stream(GLuint buffer, GLsizeiptr& capacity, const void* data, size_t bytes) {
    BindBuffer(ARRAY_BUFFER, buffer);
    auto size = static_cast<GLsizeiptr>(bytes);
    if (size > capacity) {
        capacity = std::max<GLsizeiptr>(size, capacity * 2);
        BufferData(ARRAY_BUFFER, capacity, nullptr, STREAM_DRAW);
    } else if (dialect_ == ShaderDialect::Desktop330) {
        // A desktop driver hands out new storage rather than wait for the GPU to finish reading
        // the old. OpenGL ES here is WebGL, where each such call is a zero-filled allocation
        // while the commands go to the GPU in order anyway: the storage is written over there.
        BufferData(ARRAY_BUFFER, capacity, nullptr, STREAM_DRAW);
    }
    BufferSubData(ARRAY_BUFFER, 0, size, data);
}

void GlRenderer::SetCommon(const Program& p, const render::DrawList& list, const Mat4& viewProj, bool fog) {
    // Uniform calls go to the program in use, so this comes first, and passes set their own
    // uniforms after SetCommon.
    UseProgram(p.id);
    if (p.viewProj >= 0) UniformMatrix4fv(p.viewProj, 1, FALSE, glm::value_ptr(viewProj));
    const render::Environment& env = list.environment;
    if (p.cameraPos >= 0)
        Uniform3f(p.cameraPos, list.camera.position.x, list.camera.position.y, list.camera.position.z);
    Uniform(p.fogColor, env.fogColor);
    // The third component is a switch: 1 only when both the pass and the environment want fog.
    if (p.fog >= 0) Uniform3f(p.fog, env.fogStart, env.fogEnd, fog && env.fog ? 1.0f : 0.0f);
    if (p.atlas >= 0) Uniform1i(p.atlas, 0);
    // The texture may be shorter than the atlas, so v is stretched: if kSize were 1024 with 256
    // rows, the scale would be 4 and v = 0.1 would become 0.4. The row check avoids dividing by
    // zero before any storage exists.
    if (p.atlasScale >= 0 && atlasRows_ > 0)
        Uniform1f(p.atlasScale, static_cast<float>(render::Atlas::kSize) / static_cast<float>(atlasRows_));
}

// Returns the number of draw calls made. The atlas goes up before any pass because both the world
// quads and the UI sample it.
int GlRenderer::Render(const render::DrawList& list, const render::Atlas& atlas, int width, int height) {
    if (!ready_) return 0;
    BeginFrame(list, width, height);
    UploadAtlas(atlas);
    const Mat4 viewProj = list.camera.projection * list.camera.view;
    int calls = 0;
    std::string error;
    // The hidden test comes first, so a frame covered by the UI does not set off the deferred
    // shader build. If that build fails, the UI is still drawn.
    if (!UiHidesWorld(list, atlas, width, height) && BuildWorldPrograms(error)) {
        calls += DrawSky(list, viewProj);
        calls += DrawMeshes(list, viewProj);
        calls += DrawLines(list, viewProj);
        calls += DrawWorldQuads(list, viewProj);
    }
    calls += DrawUi(list, width, height);
    DepthMask(TRUE);
    BindVertexArray(0);
    return calls;
}

bool GlRenderer::UiHidesWorld(const render::DrawList& list, const render::Atlas& atlas, int width,
                              int height) const {
    // A viewport component of 0 or less falls back to the framebuffer size. DrawUi has the same
    // fallback, and the two must agree, or the fill would be judged against a different area from
    // the one it is drawn in.
    const float w = list.viewport.x > 0.0f ? list.viewport.x : static_cast<float>(width);
    const float h = list.viewport.y > 0.0f ? list.viewport.y : static_cast<float>(height);
    return list.UiStartsWithOpaqueFill(atlas.white().uv, Vec2(w, h));
}

void GlRenderer::BeginFrame(const render::DrawList& list, int width, int height) {
    Viewport(0, 0, width, height);
    Disable(SCISSOR_TEST);
    // Clear leaves the depth buffer alone while depth writes are off, so they must be on before
    // it.
    DepthMask(TRUE);
    const Color& horizon = list.environment.skyHorizon;
    ClearColor(horizon.r, horizon.g, horizon.b, 1.0f);
    Clear(COLOR_BUFFER_BIT | DEPTH_BUFFER_BIT);
}

void GlRenderer::UploadAtlas(const render::Atlas& atlas) {
    if (atlas.revision() == atlasRevision_) return;
    // Only the rows written since the last upload; a new texture takes every row there is.
    render::AtlasRows rows = atlas.TakeChangedRows();
    SizeAtlasTexture(atlas.usedHeight());
    // Revision 0 marks a texture without contents, whether new or just enlarged. The check must
    // follow SizeAtlasTexture, which may have reset it.
    if (atlasRevision_ == 0) rows = {0, atlas.usedHeight()};
    if (!rows.empty()) {
        BindTexture(TEXTURE_2D, atlasTex_);
        PixelStorei(UNPACK_ALIGNMENT, 1);
        // The end row is exclusive: begin 10 and end 14 upload four rows, starting 10 * kSize * 4
        // bytes into the pixels.
        TexSubImage2D(TEXTURE_2D, 0, 0, rows.begin, render::Atlas::kSize, rows.end - rows.begin, RGBA,
                      UNSIGNED_BYTE,
                      atlas.pixels().data() + static_cast<size_t>(rows.begin) * render::Atlas::kSize * 4);
    }
    atlasRevision_ = atlas.revision();
}

int GlRenderer::DrawSky(const render::DrawList& list, const Mat4& viewProj) {
    // One full-screen triangle behind everything, shaded by the direction of each pixel's ray.
    Disable(DEPTH_TEST);
    Disable(BLEND);
    Disable(CULL_FACE);
    UseProgram(sky_.id);
    const Mat4 inv = glm::inverse(viewProj);
    UniformMatrix4fv(sky_.invViewProj, 1, FALSE, glm::value_ptr(inv));
    Uniform(sky_.skyTop, list.environment.skyTop);
    Uniform(sky_.skyHorizon, list.environment.skyHorizon);
    BindVertexArray(emptyVao_);
    DrawArrays(TRIANGLES, 0, 3);
    return 1;
}

int GlRenderer::DrawMeshes(const render::DrawList& list, const Mat4& viewProj) {
    // Opaque batches first (the list ordered them), transparent ones after with blending.
    Enable(DEPTH_TEST);
    DepthFunc(LEQUAL);
    Enable(CULL_FACE);
    CullFace(BACK);
    FrontFace(CW); // the view mirrors z (see the view matrix)
    Disable(BLEND);
    DepthMask(TRUE);
    if (list.instances.empty()) return 0;
    Stream(instanceVbo_, instanceCap_, list.instances.data(),
           list.instances.size() * sizeof(render::MeshInstance));
    SetCommon(mesh_, list, viewProj, true);
    const render::Environment& env = list.environment;
    Uniform3f(mesh_.lightDir, env.lightDirection.x, env.lightDirection.y, env.lightDirection.z);
    Uniform(mesh_.ambient, env.ambient);
    int calls = 0;
    bool blending = false;
    float emission = -1.0f, unlit = -1.0f; // the uniforms as last set in this pass
    for (const render::MeshBatch& b : list.batches) {
        const render::ShadeParams& m = list.materials[b.material];
        if (m.transparent != blending) {
            blending = m.transparent;
            if (blending) {
                Enable(BLEND);
                BlendFuncSeparate(SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE_MINUS_SRC_ALPHA);
                DepthMask(FALSE);
            } else {
                Disable(BLEND);
                DepthMask(TRUE);
            }
        }
        if (m.emission != emission) Uniform1f(mesh_.emission, emission = m.emission);
        if (const float u = m.unlit ? 1.0f : 0.0f; u != unlit) Uniform1f(mesh_.unlit, unlit = u);
        GpuMesh& g = meshes_[static_cast<size_t>(b.mesh)];
        BindVertexArray(g.vao);
        // The vertex array keeps where its instances start; most frames they start where they did.
        const size_t base = static_cast<size_t>(b.firstInstance) * sizeof(render::MeshInstance);
        if (base != g.instanceBase) {
            g.instanceBase = base;
            BindBuffer(ARRAY_BUFFER, instanceVbo_);
            for (GLuint c = 0; c < 4; ++c)
                VertexAttribPointer(2 + c, 4, FLOAT, FALSE, kInstanceStride,
                                    reinterpret_cast<const void*>(base + c * sizeof(Vec4)));
            for (GLuint c = 0; c < 4; ++c)
                VertexAttribPointer(6 + c, 4, FLOAT, FALSE, kInstanceStride,
                                    reinterpret_cast<const void*>(
                                        base + offsetof(render::MeshInstance, main) + c * sizeof(Color)));
        }
        DrawElementsInstanced(TRIANGLES, g.indexCount, UNSIGNED_SHORT, nullptr,
                              static_cast<GLsizei>(b.instanceCount));
        ++calls;
    }
    return calls;
}

// Blended over the meshes and depth tested against them, from both sides.
void GlRenderer::BlendedWorldPass() {
    // The depth mask is left to the caller: DrawLines turns it on, DrawWorldQuads off.
    Enable(DEPTH_TEST);
    DepthFunc(LEQUAL);
    Disable(CULL_FACE);
    Enable(BLEND);
    BlendFuncSeparate(SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE_MINUS_SRC_ALPHA);
}

int GlRenderer::DrawLines(const render::DrawList& list, const Mat4& viewProj) {
    // The ribbons write depth so that a rope passes behind what it goes behind.
    if (list.lineVertices.empty()) return 0;
    BlendedWorldPass();
    DepthMask(TRUE);
    Stream(lineVbo_, lineCap_, list.lineVertices.data(),
           list.lineVertices.size() * sizeof(render::LineVertex));
    SetCommon(line_, list, viewProj, true);
    BindVertexArray(lineVao_);
    DrawArrays(TRIANGLES, 0, static_cast<GLsizei>(list.lineVertices.size()));
    return 1;
}

int GlRenderer::DrawWorldQuads(const render::DrawList& list, const Mat4& viewProj) {
    // Particles, sprites and labels: tested against depth, never written, in the order they came.
    if (list.worldVertices.empty()) return 0;
    BlendedWorldPass();
    DepthMask(FALSE);
    ActiveTexture(TEXTURE0);
    BindTexture(TEXTURE_2D, atlasTex_);
    Stream(quadVbo_, quadCap_, list.worldVertices.data(),
           list.worldVertices.size() * sizeof(render::QuadVertex));
    SetCommon(quad_, list, viewProj, true);
    BindVertexArray(quadVao_);
    DrawArrays(TRIANGLES, 0, static_cast<GLsizei>(list.worldVertices.size()));
    return 1;
}

int GlRenderer::DrawUi(const render::DrawList& list, int width, int height) {
    // Pixels, top-left origin, painter's order, over everything.
    if (list.uiVertices.empty()) return 0;
    Disable(DEPTH_TEST);
    Disable(CULL_FACE);
    Enable(BLEND);
    BlendFuncSeparate(SRC_ALPHA, ONE_MINUS_SRC_ALPHA, ONE, ONE_MINUS_SRC_ALPHA);
    DepthMask(FALSE);
    ActiveTexture(TEXTURE0);
    BindTexture(TEXTURE_2D, atlasTex_);
    const float w = list.viewport.x > 0.0f ? list.viewport.x : static_cast<float>(width);
    const float h = list.viewport.y > 0.0f ? list.viewport.y : static_cast<float>(height);
    // Bottom is h and top is 0, which flips y: with h = 600, y = 0 lands at clip +1, y = 150 at
    // +0.5 and y = 600 at -1.
    const Mat4 ortho = glm::ortho(0.0f, w, h, 0.0f, -1.0f, 1.0f);
    // The quad shader's fog uses the camera distance; switched off for the UI.
    SetCommon(quad_, list, ortho, false);
    Stream(quadVbo_, quadCap_, list.uiVertices.data(), list.uiVertices.size() * sizeof(render::QuadVertex));
    BindVertexArray(quadVao_);
    DrawArrays(TRIANGLES, 0, static_cast<GLsizei>(list.uiVertices.size()));
    return 1;
}

void GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    std::vector<uint8_t> rows(rgba.size());
    PixelStorei(PACK_ALIGNMENT, 1);
    // The gl:: qualifier reaches the GL entry point; the bare name would find this method instead.
    gl::ReadPixels(0, 0, width, height, RGBA, UNSIGNED_BYTE, rows.data());
    const size_t stride = static_cast<size_t>(width) * 4;
    // GL returns the bottom row first, while rgba starts with the top one: with height 3, y = 0
    // copies row 2 and y = 2 copies row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.data() + static_cast<size_t>(height - 1 - y) * stride, stride,
                    rgba.data() + static_cast<size_t>(y) * stride);
}

} // namespace engine::gl
