// Gathering mesh instances into batches: opaque materials before transparent ones, batches by mesh
// and material, and inside each batch the instances in the order they were added, frame after
// frame on the same list.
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

struct Batch {
    MeshKind mesh;
    bool transparent;
    std::vector<int> ids;
    bool operator==(const Batch&) const = default;
};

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
        size_t total = 0;
        for (const Batch& b : c.batches)
            total += b.ids.size();
        EXPECT_EQ(list.instances.size(), total) << c.what;
    }
}

} // namespace
