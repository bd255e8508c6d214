// Building a frame from a scene: every renderer draws in the colours of its own materials (no
// asset is looked up by name), the main camera comes from the camera component, the road follows
// the path it is authored on and is rebuilt when the path changes, and renderers that cannot be
// seen (behind the camera, beside the view, past the fog) are left out before they are posed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/EngineScope.h"
#include "engine/anim/Animator.h"
#include "engine/fx/Camera.h"
#include "engine/fx/Material.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/RoadRenderer.h"
#include "engine/fx/StickFigureRenderer.h"
#include "engine/path/PathSpline.h"
#include "engine/render/SceneDraw.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Color;
using engine::Vec3;

// A stick figure is a head, a spine and twelve limb parts.
constexpr size_t kFigureParts = 14;

class SceneDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Object& cam = scene.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        camera = cam.AddComponent<engine::Camera>();
        cam.transform().SetPosition({0.0f, 2.0f, -5.0f}); // looking along +z
    }

    engine::Material* AddMaterial(const std::string& name, const Color& color) {
        auto m = std::make_unique<engine::Material>();
        m->name = name;
        m->shader = "toon";
        m->SetColor("_Color", color);
        return static_cast<engine::Material*>(&scene.AddAsset(std::move(m)));
    }
    engine::StickFigureRenderer* AddFigure(const Vec3& at, engine::Material* material) {
        engine::Object& o = scene.CreateObject("Figure");
        o.transform().SetPosition(at);
        auto* r = o.AddComponent<engine::StickFigureRenderer>();
        r->materials = {material};
        o.AddComponent<engine::Animator>();
        return r;
    }
    size_t InstancesColoured(const Color& c) const {
        size_t n = 0;
        for (const auto& i : list.instances)
            n += i.main == c ? 1 : 0;
        return n;
    }
    void Build() {
        if (!scene.started()) scene.Start();
        draw.Build({&scene}, {540.0f, 960.0f}, list);
    }

    engine::EngineScope scope; // before the scene: outlives it
    engine::Scene scene;
    engine::Camera* camera = nullptr;
    engine::render::Atlas atlas;
    engine::render::Font font; // no glyphs: labels draw nothing, which these tests do not need
    engine::render::SceneDraw draw{atlas, font};
    engine::render::DrawList list;
};

TEST_F(SceneDrawTest, RenderersTakeTheirOwnMaterialsColoursAndOnlyWhatCanBeSeenIsPosed) {
    const Color red{0.9f, 0.1f, 0.1f, 1.0f}, blue{0.1f, 0.2f, 0.9f, 1.0f}, grey{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Material* enemy = AddMaterial("Enemy", red);
    engine::Material* runner = AddMaterial("Runner", blue);
    AddFigure({0.0f, 0.0f, 5.0f}, runner);
    AddFigure({1.0f, 0.0f, 12.0f}, enemy);
    AddFigure({0.0f, 0.0f, -30.0f}, enemy); // behind the camera
    AddFigure({0.0f, 0.0f, 400.0f}, enemy); // far past the fog's end
    AddFigure({90.0f, 0.0f, 20.0f}, enemy); // far beside the view
    engine::Object& crate = scene.CreateObject("Crate");
    crate.transform().SetPosition({-1.0f, 0.5f, 8.0f});
    auto* box = crate.AddComponent<engine::MeshRenderer>();
    box->materials = {AddMaterial("Crate", grey)};
    // An animator alone is not drawn.
    scene.CreateObject("Loose").AddComponent<engine::Animator>();
    Build();

    EXPECT_EQ(InstancesColoured(blue), kFigureParts);
    EXPECT_EQ(InstancesColoured(red), kFigureParts);
    EXPECT_EQ(InstancesColoured(grey), 1u);
    EXPECT_EQ(list.instances.size(), 2 * kFigureParts + 1);
    EXPECT_EQ(draw.renderersCulled(), 3);
    EXPECT_EQ(list.camera.position, (Vec3{0.0f, 2.0f, -5.0f}));

    // Turned round, the camera sees the figure that was behind it and none of the others.
    camera->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    Build();
    EXPECT_EQ(list.instances.size(), kFigureParts);
    EXPECT_EQ(InstancesColoured(red), kFigureParts);
}

TEST_F(SceneDrawTest, TheRoadFollowsItsPathInItsMaterialsColourAndIsRebuiltWhenThePathChanges) {
    const Color sand{0.8f, 0.7f, 0.5f, 1.0f};
    engine::Object& path = scene.CreateObject("Path");
    auto* spline = path.AddComponent<engine::PathSpline>();
    auto* road = path.AddComponent<engine::RoadRenderer>();
    road->materials = {AddMaterial("Sand", sand)};
    Build();
    EXPECT_TRUE(list.instances.empty()) << "no road without a path";

    std::vector<engine::PathPoint> points(2);
    points[1].position = {0.0f, 0.0f, 40.0f};
    spline->SetPoints(points);
    Build();
    // 40 long in pieces of at most 8: six slabs in the material's colour, each with two kerbs, and
    // the field under it all.
    EXPECT_EQ(InstancesColoured(sand), 6u);
    EXPECT_EQ(list.instances.size(), 1u + 6u * 3u);

    points[1].position = {0.0f, 0.0f, 20.0f};
    spline->SetPoints(points);
    Build();
    EXPECT_EQ(InstancesColoured(sand), 3u);
    EXPECT_NEAR(road->Boxes().back().centre.z, 20.0f, 4.0f) << "the road ends with the path";
}

} // namespace
