// Gathering mesh instances into batches: opaque materials before transparent ones, batches by mesh
// and material, and inside each batch the instances in the order they were added, frame after
// frame on the same list. And which first UI quads hide everything under them.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/render/DrawList.h"

namespace {

using engine::render::DrawList;
using engine::render::MeshKind;
using engine::render::ShadeParams;
using engine::render::ToonColors;

struct Add {
    MeshKind mesh;
    bool transparent;
    int id; // carried in the model matrix's x translation
};

// A plain copy of one batch with its instances resolved to ids. The defaulted equality compares
// the ids in sequence, so a wrong order inside a batch fails the test too.
struct Batch {
    MeshKind mesh;
    bool transparent;
    std::vector<int> ids;
    bool operator==(const Batch&) const = default;
};

// Runs one frame through the list (clear, add, finish) and reads the batches back in draw order.
// Each id travels as an x translation, and a float holds such small whole numbers exactly.
std::vector<Batch> Gather(DrawList& list, const std::vector<Add>& adds) {
    list.Clear();
    for (const Add& a : adds) {
        ShadeParams shade;
        shade.transparent = a.transparent;
        list.AddMesh(a.mesh, shade, glm::translate(engine::Mat4(1.0f), engine::Vec3(a.id, 0, 0)),
                     ToonColors::FromMain({1, 1, 1, 1}));
    }
    list.Finish();
    std::vector<Batch> out;
    for (const auto& b : list.batches) {
        Batch batch{b.mesh, list.materials[b.material].transparent, {}};
        // A batch is a contiguous run of the instance array starting at firstInstance. glm stores
        // matrices by column, so model[3] is the translation and its x is the id.
        for (uint32_t i = 0; i < b.instanceCount; ++i)
            batch.ids.push_back(static_cast<int>(list.instances[b.firstInstance + i].model[3].x));
        out.push_back(batch);
    }
    return out;
}

TEST(DrawListTest, BatchesPutOpaqueFirstAndKeepTheOrderOfTheirInstances) {
    const MeshKind box = MeshKind::Box, sphere = MeshKind::Sphere, quad = MeshKind::Quad;
    struct Case {
        const char* what;
        std::vector<Add> adds;
        std::vector<Batch> batches;
    };
    // Within the opaque and the transparent group, batches follow the mesh and not the first add:
    // in the last case quad 1 is added first, yet box 4 is drawn before quads 1 and 3.
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one mesh keeps its order",
         {{box, false, 3}, {box, false, 1}, {box, false, 2}},
         {{box, false, {3, 1, 2}}}},
        {"meshes interleaved",
         {{sphere, false, 1}, {box, false, 2}, {sphere, false, 3}, {box, false, 4}},
         {{box, false, {2, 4}}, {sphere, false, {1, 3}}}},
        {"transparent after opaque, whatever came first",
         {{quad, true, 1}, {box, false, 2}, {quad, true, 3}, {box, true, 4}, {sphere, false, 5}},
         {{box, false, {2}}, {sphere, false, {5}}, {box, true, {4}}, {quad, true, {1, 3}}}},
    };
    DrawList list; // one list for every case: what a frame leaves behind must not leak into the next
    for (const Case& c : cases) {
        EXPECT_EQ(Gather(list, c.adds), c.batches) << c.what;
        // Comparing batches only reaches instances that some batch points at. The total also
        // catches instances left over from an earlier case.
        size_t total = 0;
        for (const Batch& b : c.batches)
            total += b.ids.size();
        EXPECT_EQ(list.instances.size(), total) << c.what;
    }
}

TEST(DrawListTest, OnlyAFlatOpaqueFillOverTheWholeScreenHidesWhatIsUnderTheUi) {
    const engine::Vec2 screen(540.0f, 960.0f);
    const engine::Vec4 white(0.25f, 0.25f, 0.5f, 0.5f); // the atlas's block of opaque texels
    const engine::Color opaque(0.1f, 0.1f, 0.2f, 1.0f);
    struct Case {
        const char* what;
        engine::Vec2 min, max;
        engine::Vec4 uv;
        float alpha;
        float rotation; // radians; 0 adds the quad unrotated
        bool hides;
    };
    // Each refused case breaks one condition only. The rotated quad spans -600 to 1140 by -600 to
    // 1560 and still covers the screen at 0.1 radians, so it is refused for its rotation alone.
    const Case cases[] = {
        {"the screen exactly", {0, 0}, screen, white, 1.0f, 0.0f, true},
        {"beyond every edge", {-10, -10}, screen + engine::Vec2(10, 10), white, 1.0f, 0.0f, true},
        {"inside the white block", {0, 0}, screen, {0.3f, 0.3f, 0.4f, 0.4f}, 1.0f, 0.0f, true},
        {"nearly opaque", {0, 0}, screen, white, 0.99f, 0.0f, false},
        {"a pixel short at the right", {0, 0}, screen - engine::Vec2(1, 0), white, 1.0f, 0.0f, false},
        {"a pixel short at the top", {0, 1}, screen, white, 1.0f, 0.0f, false},
        {"a sprite's texels", {0, 0}, screen, {0.5f, 0.0f, 1.0f, 0.5f}, 1.0f, 0.0f, false},
        {"rotated, though large", {-600, -600}, screen + engine::Vec2(600, 600), white, 1.0f, 0.1f, false},
    };
    DrawList list;
    for (const Case& c : cases) {
        list.Clear();
        const engine::Color color(opaque.r, opaque.g, opaque.b, c.alpha);
        // The rotated call takes a centre and half extents instead of corners: -600 to 1140 across
        // becomes centre 270 and half width 870.
        if (c.rotation == 0.0f)
            list.AddUiQuad(c.min, c.max, c.uv, color);
        else
            list.AddUiQuadRotated((c.min + c.max) * 0.5f, (c.max - c.min) * 0.5f, c.rotation, c.uv, color);
        EXPECT_EQ(list.UiStartsWithOpaqueFill(white, screen), c.hides) << c.what;
    }
    list.Clear();
    EXPECT_FALSE(list.UiStartsWithOpaqueFill(white, screen)) << "no UI";
    // The small quad comes first, so the full fill after it does not count: it would cover that
    // quad as well as the scene.
    list.AddUiQuad({100, 100}, {200, 200}, white, opaque);
    list.AddUiQuad({0, 0}, screen, white, opaque);
    EXPECT_FALSE(list.UiStartsWithOpaqueFill(white, screen)) << "the fill comes after something else";
}

} // namespace
