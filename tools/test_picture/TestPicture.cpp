// The renderer's test picture: every built-in mesh, running and standing stick figures, a rope,
// the aim line, particles, world labels and a bit of HUD, drawn straight into a draw list without
// any scene, then rendered in a window and written to a PNG. It shows what the renderer itself
// does, apart from the game's content:
//   xvfb-run -a -s "-screen 0 540x960x24" build/release/test_picture OUT.png [--time SECONDS]
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/desktop/Screenshot.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/Placement.h"
#include "engine/render/SceneDraw.h"
#include "engine/render/View.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

using namespace engine;
using namespace engine::render;

// Fills the list from scratch, so the same viewport and time ask for the same picture. World items
// come first, then the HUD in viewport units, and Finish() closes the list after the last
// addition.
void BuildTestPicture(SceneDraw& draw, Atlas& atlas, Vec2 viewport, float time, DrawList& list) {
    list.Clear();
    list.viewport = viewport;
    list.camera =
        MakeCamera({0.0f, 7.5f, -8.0f}, {0.0f, 0.5f, 6.0f}, 60.0f, viewport.x / viewport.y, 0.3f, 300.0f);
    // Sky as a level would have it: the tint at the horizon (where the fog meets it), deeper above.
    const Color tint{0.55f, 0.78f, 1.0f, 1.0f};
    list.environment.skyHorizon = tint;
    list.environment.fogColor = tint;
    list.environment.skyTop = {tint.r * 0.82f, tint.g * 0.82f, tint.b * 0.82f, 1.0f};

    const ShadeParams toon;
    ToonColors ground = ToonColors::FromMain({0.55f, 0.85f, 0.45f, 1.0f});
    ToonColors road = ToonColors::FromMain({0.95f, 0.9f, 0.78f, 1.0f});
    // Twelve tiles with centres from z = 0 to 110; the road box's length scale of 10 equals the
    // spacing between them.
    for (int i = 0; i < 12; ++i) {
        float z = static_cast<float>(i) * 10.0f;
        list.AddMesh(MeshKind::Plane, toon, Trs({0.0f, -0.01f, z}, IdentityQuat(), {3.0f, 1.0f, 1.0f}),
                     ground);
        list.AddMesh(MeshKind::Box, toon, Trs({0.0f, -0.1f, z}, IdentityQuat(), {4.0f, 0.2f, 10.0f}), road);
    }

    ToonColors figure = ToonColors::FromMain({0.2f, 0.45f, 1.0f, 1.0f});
    figure.rim = {0.75f, 0.85f, 1.0f, 1.0f};
    ToonColors enemy = ToonColors::FromMain({1.0f, 0.3f, 0.3f, 1.0f});
    enemy.rim = {1.0f, 0.75f, 0.75f, 1.0f};
    // Draws a figure whose ground point is at, with the hip 0.95, the neck 1.75 and the head 2.1
    // above it. A phase of 0 gives no swing, which is the standing pose.
    auto stick = [&](const Vec3& at, const ToonColors& m, float phase) {
        // The swing stays within -0.5 and 0.5. At the default time of 0.5 the runner's phase is 4,
        // so s is about -0.38.
        float s = std::sin(phase) * 0.5f;
        Vec3 hip = at + Vec3(0.0f, 0.95f, 0.0f), neck = at + Vec3(0.0f, 1.75f, 0.0f);
        list.AddMesh(MeshKind::Sphere, toon, Trs(at + Vec3(0.0f, 2.1f, 0.0f), IdentityQuat(), Vec3(0.5f)), m);
        list.AddMesh(MeshKind::Capsule, toon, Limb(hip, neck, 0.2f), m);
        // The sign of side mirrors the limbs across x and reverses the swing, so one leg goes
        // forward while the other goes back.
        for (int side = -1; side <= 1; side += 2) {
            float sw = s * static_cast<float>(side);
            Vec3 knee = hip + Vec3(0.12f * side, -0.45f, 0.3f * sw);
            Vec3 foot = knee + Vec3(0.0f, -0.5f, 0.1f * sw - 0.05f);
            list.AddMesh(MeshKind::Capsule, toon, Limb(hip + Vec3(0.1f * side, 0.0f, 0.0f), knee, 0.16f), m);
            list.AddMesh(MeshKind::Capsule, toon, Limb(knee, foot, 0.16f), m);
            // The arm takes -sw, opposite to the leg on its side: with sw = 0.5 the knee moves
            // 0.15 forward and the elbow 0.15 back.
            Vec3 elbow = neck + Vec3(0.3f * side, -0.35f, -0.3f * sw);
            Vec3 hand = elbow + Vec3(0.05f * side, -0.35f, 0.2f - 0.2f * sw);
            list.AddMesh(MeshKind::Capsule, toon, Limb(neck, elbow, 0.14f), m);
            list.AddMesh(MeshKind::Capsule, toon, Limb(elbow, hand, 0.14f), m);
        }
    };
    stick({0.0f, 0.0f, 0.0f}, figure, time * 8.0f);
    // Standing enemies at x = -1.2, 0 and 1.2 and z = 14, 16 and 18. The number labels further
    // down repeat these formulas at height 2.9 to sit above the heads, so change both together.
    for (int i = 0; i < 3; ++i)
        stick({-1.2f + 1.2f * i, 0.0f, 14.0f + 2.0f * i}, enemy, 0.0f);

    ToonColors steel = ToonColors::FromMain({0.8f, 0.85f, 0.95f, 1.0f});
    steel.rim = {1.0f, 1.0f, 1.0f, 1.0f};
    // Adding k to Blade0 relies on five blade kinds having consecutive values in MeshKind.
    for (int k = 0; k < 5; ++k) {
        // The middle blade, k = 2, lands at (0, 1.2, 6), which is also where the rope ends.
        Vec3 p(-2.4f + 1.2f * k, 1.2f, 6.0f);
        list.AddMesh(static_cast<MeshKind>(static_cast<int>(MeshKind::Blade0) + k), toon,
                     Trs(p, glm::angleAxis(time * 6.0f + k, kUp) * glm::angleAxis(0.6f, kRight), Vec3(0.9f)),
                     steel);
    }
    ToonColors gem = ToonColors::FromMain({0.3f, 0.9f, 1.0f, 1.0f});
    gem.rim = {1.0f, 1.0f, 1.0f, 1.0f};
    // Adding k to the angle turns each gem one radian further than the one before it, so they do
    // not all show the same side.
    for (int k = 0; k < 3; ++k)
        list.AddMesh(MeshKind::Diamond, toon,
                     Trs({-1.0f + 1.0f * k, 0.6f, 9.0f}, glm::angleAxis(time * 2.0f + k, kUp), Vec3(0.5f)),
                     gem);
    ToonColors gateColors = ToonColors::FromMain({0.3f, 0.8f, 1.0f, 1.0f});
    list.AddMesh(MeshKind::GateFrame, toon, Trs({-1.0f, 0.0f, 11.0f}, IdentityQuat(), Vec3(0.9f)),
                 gateColors);
    ShadeParams glass;
    glass.transparent = true;
    glass.unlit = true;
    // A copy, so lowering the alpha to 0.45 leaves the colours of the solid gate frame as they
    // were.
    ToonColors panel = gateColors;
    panel.main.a = 0.45f;
    list.AddMesh(MeshKind::Quad, glass, Trs({-1.0f, 0.9f, 11.0f}, IdentityQuat(), {1.8f, 1.8f, 1.0f}), panel);
    list.AddMesh(MeshKind::Cylinder, toon, Trs({2.0f, 0.5f, 9.0f}, IdentityQuat(), {0.6f, 0.5f, 0.6f}),
                 steel);
    list.AddMesh(MeshKind::Box, toon, Trs({2.0f, 0.5f, 12.0f}, IdentityQuat(), Vec3(0.8f)), enemy);

    Vec3 hand(0.35f, 1.2f, 0.2f), blade(0.0f, 1.2f, 6.0f);
    // The point count appears here, in the loop, in the divisor 11 and in the AddLine call; all
    // four must change together.
    Vec3 rope[12];
    for (int i = 0; i < 12; ++i) {
        // Dividing by 11 rather than 12 makes the last point reach t = 1, exactly at the blade.
        float t = static_cast<float>(i) / 11.0f;
        // The half sine sags the rope by nothing at its ends and by nearly 0.6 in the middle: at i
        // = 5, t is about 0.45 and the drop about 0.59.
        rope[i] = glm::mix(hand, blade, t) + Vec3(0.0f, -0.6f * std::sin(t * 3.14159f), 0.0f);
    }
    list.AddLine(rope, 12, 0.06f, {0.35f, 0.2f, 0.1f, 1.0f}, {0.35f, 0.2f, 0.1f, 1.0f});
    Vec3 aim[2] = {{0.0f, 0.05f, 0.5f}, {0.0f, 0.05f, 8.0f}};
    // The two colours differ only in alpha, from 0.8 at the near end to 0.1 at the far end, so the
    // aim line fades out.
    list.AddLine(aim, 2, 0.25f, {1.0f, 1.0f, 1.0f, 0.8f}, {1.0f, 1.0f, 1.0f, 0.1f});

    const AtlasRegion& soft = atlas.Find("soft");
    // Steps of 0.4 radians put the last particle at 6.0, just short of a full turn of about 6.28.
    // The factor 1.3 on the height keeps the ring from being a plain ellipse.
    for (int i = 0; i < 16; ++i) {
        float a = static_cast<float>(i) * 0.4f + time;
        list.AddBillboard({1.5f + 0.6f * std::cos(a), 1.5f + 0.3f * std::sin(a * 1.3f), 8.0f}, Vec2(0.4f),
                          0.0f, soft.uv, {1.0f, 0.85f, 0.2f, 0.8f});
    }
    for (int i = 0; i < 3; ++i)
        draw.AddWorldText(list, std::to_string(3 + i * 2), {-1.2f + 1.2f * i, 2.9f, 14.0f + 2.0f * i}, 0.6f,
                          {1.0f, 1.0f, 1.0f, 1.0f});
    draw.AddWorldText(list, "+2 BLADE", {-1.0f, 1.0f, 11.0f}, 0.4f, {1.0f, 1.0f, 1.0f, 1.0f});

    const AtlasRegion& rr = atlas.Find("roundrect");
    const float w = viewport.x, h = viewport.y;
    // The dark quad is the full track and the yellow one over it the progress: from 0.1 to 0.55 of
    // the width, about 56% of the track. The fill must be added after the track to lie on top.
    list.AddUiQuad({w * 0.1f, h * 0.04f}, {w * 0.9f, h * 0.07f}, rr.uv, {0.0f, 0.0f, 0.0f, 0.35f});
    list.AddUiQuad({w * 0.1f, h * 0.04f}, {w * 0.55f, h * 0.07f}, rr.uv, {1.0f, 0.85f, 0.2f, 1.0f});
    draw.AddUiText(list, "LEVEL 3", {0.0f, h * 0.075f}, {w, h * 0.12f}, h * 0.04f, {0.5f, 0.5f},
                   {1.0f, 1.0f, 1.0f, 1.0f});
    const AtlasRegion& g = atlas.Find("gem");
    // The height is also taken from the width, 0.06 of it each way, so the icon stays square at
    // any aspect ratio. The count beside it uses the same vertical span.
    list.AddUiQuad({w * 0.72f, h * 0.13f}, {w * 0.78f, h * 0.13f + w * 0.06f}, g.uv,
                   {0.3f, 0.9f, 1.0f, 1.0f});
    draw.AddUiText(list, "125", {w * 0.79f, h * 0.13f}, {w * 0.98f, h * 0.13f + w * 0.06f}, h * 0.03f,
                   {0.0f, 0.5f}, {1.0f, 1.0f, 1.0f, 1.0f});
    list.Finish();
}

} // namespace

// Returns 2 for wrong arguments, 1 when the window, the renderer or the PNG fails, and 0 once the
// picture is written.
int main(int argc, char** argv) {
    std::string out;
    float time = 0.5f;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // With no value after it, --time fails this test and, starting with a dash, cannot be
        // taken as the output name, so it ends in the usage message. A second output name does the
        // same. Text that is not a number gives a time of 0.
        if (a == "--time" && i + 1 < argc)
            time = std::strtof(argv[++i], nullptr);
        else if (out.empty() && !a.empty() && a[0] != '-')
            out = a;
        else {
            std::cerr << "usage: test_picture OUT.png [--time SECONDS]\n";
            return 2;
        }
    }
    if (out.empty()) {
        std::cerr << "usage: test_picture OUT.png [--time SECONDS]\n";
        return 2;
    }
    sdl::SdlWindow window;
    sdl::WindowOptions options;
    options.title = "Tetherblade test picture";
    options.vsync = false;
    std::string error;
    if (!window.Open(options, error)) {
        std::cerr << "test_picture: " << error << "\n";
        return 1;
    }
    gl::GlRenderer renderer;
    // The window must be open first, because it decides whether the shaders are built for OpenGL
    // ES or for desktop OpenGL.
    if (!renderer.Init(window.isGles() ? gl::ShaderDialect::Es300 : gl::ShaderDialect::Desktop330, error)) {
        std::cerr << "test_picture: renderer: " << error << "\n";
        return 1;
    }
    Atlas atlas;
    Font font;
    font.Load(std::string(TB_SOURCE_DIR) + "/assets/fonts/DejaVuSans-Bold.ttf", atlas);
    SceneDraw draw(atlas, font);
    DrawList list;
    // One size serves the layout, the rendering, the read-back and the PNG; they must agree or the
    // rows of pixels would not line up.
    const int w = window.drawableWidth(), h = window.drawableHeight();
    BuildTestPicture(draw, atlas, Vec2(static_cast<float>(w), static_cast<float>(h)), time, list);
    renderer.Render(list, atlas, w, h);
    std::vector<uint8_t> rgba;
    // The pixels have to be fetched while the renderer is still up; writing the PNG needs only
    // rgba, so it can wait until after Shutdown().
    renderer.ReadPixels(w, h, rgba);
    renderer.Shutdown();
    if (!WritePng(out, w, h, rgba)) {
        std::cerr << "test_picture: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}
