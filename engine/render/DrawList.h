// One frame's drawing, built on the CPU without touching OpenGL: the camera, the sky and fog, mesh
// instances grouped into batches (one instanced draw per mesh and material), thick lines as
// camera-facing ribbons, world-space textured quads (particles, sprites, world labels) and the
// screen-space UI quads in painter's order. The GL renderer submits it as it stands; building it
// is what the frame's CPU cost of drawing consists of, so it is measured on its own.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"

namespace engine::render {

// How a batch is shaded: toon-lit (two bands, rim light) or flat; opaque or alpha blended.
struct ShadeParams {
    bool unlit = false;
    bool transparent = false;
    float emission = 0.0f; // 0..1: how much the lit colour ignores the light
    bool operator==(const ShadeParams&) const = default;
};

// Per-instance data uploaded as vertex attributes: the model matrix and the four toon colours,
// resolved per renderer from its materials and property block ("_Color", "_HColor", "_SColor",
// "_RimColor"), so that objects sharing a mesh draw together whatever their colours.
struct MeshInstance {
    Mat4 model{1.0f};
    Color main{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlight{1.0f, 1.0f, 1.0f, 1.0f}; // the lit band
    Color shadow{0.6f, 0.6f, 0.6f, 1.0f};    // the band turned away from the light
    Color rim{1.0f, 1.0f, 1.0f, 0.0f};       // alpha: rim strength
};

// The four colours of one instance.
struct ToonColors {
    Color main{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlight{1.0f, 1.0f, 1.0f, 1.0f};
    Color shadow{0.6f, 0.6f, 0.6f, 1.0f};
    Color rim{1.0f, 1.0f, 1.0f, 0.0f};
    // Highlight = main, shadow = main darkened, no rim.
    static ToonColors FromMain(const Color& main);
};

// The colour with its brightness (the largest channel) set to value, hue and saturation kept.
Color WithBrightness(const Color& c, float value);

struct MeshBatch {
    MeshKind mesh = MeshKind::Box;
    uint32_t material = 0; // index into DrawList::materials
    uint32_t firstInstance = 0;
    uint32_t instanceCount = 0;
};

// World-space coloured triangle vertex of the line ribbons.
struct LineVertex {
    Vec3 position;
    Color color;
};

// Textured, coloured vertex of world quads (xyz) and UI quads (xy, z unused).
struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    Color color;
};

struct CameraParams {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 position{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
};

struct Environment {
    Color skyTop{0.45f, 0.7f, 1.0f, 1.0f};
    Color skyHorizon{0.85f, 0.93f, 1.0f, 1.0f};
    bool fog = true;
    Color fogColor{0.85f, 0.93f, 1.0f, 1.0f};
    float fogStart = 30.0f;
    float fogEnd = 120.0f;
    Vec3 lightDirection{-0.35f, -0.85f, 0.4f}; // towards which the light travels
    Color ambient{0.35f, 0.35f, 0.4f, 1.0f};
};

struct DrawStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int triangles = 0;
};

class DrawList {
public:
    // With room for a busy frame's batches and instances, so that a frame with a few more of them
    // than any frame before does not allocate in the middle of a level.
    DrawList();

    void Clear();

    // Adds a mesh instance with the given material (deduplicated by value).
    void AddMesh(MeshKind mesh, const ShadeParams& shade, const Mat4& model, const ToonColors& colors);
    // Gathers the instances into batches, opaque materials first, then by mesh and material, each
    // batch keeping the order its instances were added in; call once after all AddMesh calls.
    void Finish();

    // A thick polyline facing the camera (ropes, the aim line, line renderers).
    void AddLine(const Vec3* points, size_t count, float width, const Color& start, const Color& end);

    // A camera-facing quad centred at centre, size in world units, rotation in radians about the view
    // axis, uv rectangle (u0, v0, u1, v1) in the atlas; depth tested against the scene, alpha blended.
    void AddBillboard(const Vec3& centre, Vec2 size, float rotation, const Vec4& uv, const Color& color);
    // A quad in the plane given by its centre and two half-axes (world-space sprites, ground decals).
    void AddWorldQuad(const Vec3& centre, const Vec3& halfRight, const Vec3& halfUp, const Vec4& uv,
                      const Color& color);

    // A UI quad in screen pixels (origin top left, y down), drawn in call order above the scene.
    void AddUiQuad(Vec2 min, Vec2 max, const Vec4& uv, const Color& color);
    // A UI triangle (pixels), for radial fills.
    void AddUiTriangle(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c) {
        uiVertices.insert(uiVertices.end(), {a, b, c});
    }
    // A UI quad rotated about its centre by radians.
    void AddUiQuadRotated(Vec2 centre, Vec2 halfSize, float rotation, const Vec4& uv, const Color& color);

    // True when the first UI quad is an AddUiQuad over all of 0..size at full alpha whose uv lies
    // inside opaqueUv (a block of opaque texels): blended over anything, it leaves only its own
    // colour, so nothing drawn before it shows. A rotated quad, a gap at an edge or a texture that
    // may be see-through count as not covering.
    bool UiStartsWithOpaqueFill(const Vec4& opaqueUv, Vec2 size) const;

    CameraParams camera;
    Environment environment;
    Vec2 viewport{540.0f, 960.0f}; // pixels

    std::vector<ShadeParams> materials;
    std::vector<MeshInstance> instances; // grouped by batch after Finish
    std::vector<MeshBatch> batches;
    std::vector<LineVertex> lineVertices;  // triangle list
    std::vector<QuadVertex> worldVertices; // triangle list, alpha blended, depth tested
    std::vector<QuadVertex> uiVertices;    // triangle list, painter's order

    // Draw calls the renderer will issue for this list (sky, batches, lines, world quads, UI).
    int PlannedDrawCalls() const;

private:
    void ClearBuckets();

    // The instances of one mesh and material as they come, kept from frame to frame so that
    // gathering them allocates nothing once the lists have grown.
    struct Bucket {
        uint32_t key = 0; // mesh << 24 | material
        std::vector<MeshInstance> instances;
    };
    std::vector<Bucket> buckets_;
    size_t bucketsUsed_ = 0;
    std::vector<int32_t> bucketOf_; // by material * kMeshKindCount + mesh; -1 for none yet
    std::vector<uint32_t> order_;
};

} // namespace engine::render
