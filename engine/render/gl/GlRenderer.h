// Submits a DrawList with OpenGL 3.3 core / OpenGL ES 3.0: the sky, one instanced draw per mesh
// batch, the line ribbons, the world quads and the UI, in that order. Owns the GPU copies of the
// procedural meshes, the atlas texture and the streaming buffers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/Shaders.h"

namespace engine::gl {

class GlRenderer {
public:
    ~GlRenderer();

    // After the context is current and the functions are loaded. False with error filled in.
    // With deferWorld only the program of the UI and world quads is built; those of the sky, the
    // meshes and the lines wait for BuildWorldPrograms, or for the first frame that shows the world.
    bool Init(ShaderDialect dialect, std::string& error, bool deferWorld = false);
    // The programs Init deferred (true at once when they are built). A failure stays: the world is
    // then never drawn and worldError() says why.
    bool BuildWorldPrograms(std::string& error);
    const std::string& worldError() const { return worldError_; }
    void Shutdown();
    // The context was lost with every GL object in it (a browser reclaiming the GPU): forgets them
    // without deleting; Init on the restored context makes them anew.
    void LoseContext();

    // Draws into the current framebuffer of size pixels. Returns the draw calls issued.
    int Render(const render::DrawList& list, const render::Atlas& atlas, int width, int height);

    // An opaque UI panel over the whole framebuffer (a boot or loading screen) hides the world
    // passes; they are skipped for that frame (and the window draws it without multisampling).
    bool UiHidesWorld(const render::DrawList& list, const render::Atlas& atlas, int width, int height) const;

    // Reads the framebuffer as RGBA rows top to bottom.
    void ReadPixels(int width, int height, std::vector<uint8_t>& rgba);

private:
    struct Program {
        GLuint id = 0;
        GLint viewProj = -1, cameraPos = -1, fogColor = -1, fog = -1;
        GLint main = -1, highlight = -1, shadow = -1, rim = -1, emission = -1, unlit = -1;
        GLint lightDir = -1, ambient = -1, invViewProj = -1, skyTop = -1, skyHorizon = -1, atlas = -1;
        GLint atlasScale = -1;
    };
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        int triangles = 0;
        size_t instanceBase = SIZE_MAX; // byte offset of the instances its attributes point at
    };

    // Start-up, in order.
    void UploadMeshes();
    void CreateStreams();
    void CreateAtlasTexture();
    void SizeAtlasTexture(int usedRows);
    bool Build(Program& p, const char* vs, const char* fs, std::string& error);

    // The passes of a frame, in order; each sets the state it draws with and returns its draw calls.
    void BeginFrame(const render::DrawList& list, int width, int height);
    void UploadAtlas(const render::Atlas& atlas);
    int DrawSky(const render::DrawList& list, const Mat4& viewProj);
    int DrawMeshes(const render::DrawList& list, const Mat4& viewProj);
    int DrawLines(const render::DrawList& list, const Mat4& viewProj);
    int DrawWorldQuads(const render::DrawList& list, const Mat4& viewProj);
    int DrawUi(const render::DrawList& list, int width, int height);
    void BlendedWorldPass();

    void SetCommon(const Program& p, const render::DrawList& list, const Mat4& viewProj, bool fog);
    void Stream(GLuint buffer, GLsizeiptr& capacity, const void* data, size_t bytes);

    ShaderDialect dialect_ = ShaderDialect::Desktop330;
    Program mesh_, sky_, line_, quad_;
    std::array<GpuMesh, render::kMeshKindCount> meshes_{};
    GLuint instanceVbo_ = 0, lineVao_ = 0, lineVbo_ = 0, quadVao_ = 0, quadVbo_ = 0, emptyVao_ = 0;
    GLsizeiptr instanceCap_ = 0, lineCap_ = 0, quadCap_ = 0;
    GLuint atlasTex_ = 0;
    int atlasRows_ = 0; // the texture's height: the atlas's rows in use, rounded up
    uint32_t atlasRevision_ = 0;
    bool ready_ = false;
    bool worldBuilt_ = false; // mesh_, sky_ and line_
    std::string worldError_;
};

} // namespace engine::gl
