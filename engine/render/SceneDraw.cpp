// Drawing the scenes' content into a DrawList.
#include "engine/render/SceneDraw.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine::render {
namespace {

Mat4 Trs(const Vec3& p, const Quat& r, const Vec3& s) {
    return glm::translate(Mat4(1.0f), p) * glm::mat4_cast(r) * glm::scale(Mat4(1.0f), s);
}

// A limb: a capsule from a to b of the given thickness.
Mat4 Limb(const Vec3& a, const Vec3& b, float thickness) {
    Vec3 d = b - a;
    float len = glm::length(d);
    Quat q = len > 1e-5f ? glm::rotation(kUp, d / len) : IdentityQuat();
    // The capsule mesh is 2 tall including its caps; scale so that the caps end at a and b.
    return Trs((a + b) * 0.5f, q, Vec3(thickness, (len + thickness) * 0.5f, thickness));
}

} // namespace

CameraParams MakeCamera(const Vec3& eye, const Vec3& target, float fov, float aspect, float nearPlane,
                        float farPlane) {
    CameraParams c;
    c.position = eye;
    c.forward = glm::normalize(target - eye);
    c.right = glm::normalize(glm::cross(c.forward, kUp));
    c.up = glm::cross(c.right, c.forward);
    c.view = glm::lookAt(eye, target, kUp);
    c.projection = glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
    return c;
}

void SceneDraw::Build(const std::vector<Scene*>& scenes, Vec2 viewport, DrawList& list) {
    list.Clear();
    list.viewport = viewport;
    (void)scenes;
    list.camera =
        MakeCamera({0.0f, 9.0f, -9.0f}, {0.0f, 0.0f, 8.0f}, 60.0f, viewport.x / viewport.y, 0.3f, 300.0f);
    list.Finish();
}

void SceneDraw::AddUiText(DrawList& list, std::string_view text, Vec2 boxMin, Vec2 boxMax, float pixelSize,
                          Vec2 align, const Color& color) {
    if (!font_.loaded() || text.empty()) return;
    glyphs_.clear();
    Vec2 size;
    font_.Layout(text, pixelSize, glyphs_, size);
    // Lines are laid out from the first baseline; put the block's top at the box's aligned spot.
    Vec2 origin(boxMin.x + (boxMax.x - boxMin.x - size.x) * align.x,
                boxMin.y + (boxMax.y - boxMin.y - size.y) * align.y + font_.ascent(pixelSize));
    for (const GlyphQuad& g : glyphs_)
        list.AddUiQuad(origin + g.min, origin + g.max, g.uv, color);
}

void SceneDraw::AddWorldText(DrawList& list, std::string_view text, const Vec3& centre, float lineHeight,
                             const Color& color) {
    if (!font_.loaded() || text.empty()) return;
    glyphs_.clear();
    Vec2 size;
    const float px = 48.0f;
    font_.Layout(text, px, glyphs_, size);
    const float k = lineHeight / font_.lineHeight(px);
    const Vec3 right = list.camera.right * k, up = list.camera.up * k;
    const Vec2 origin(-size.x * 0.5f, -size.y * 0.5f + font_.ascent(px));
    for (const GlyphQuad& g : glyphs_) {
        Vec2 mn = origin + g.min, mx = origin + g.max;
        Vec2 c = (mn + mx) * 0.5f, h = (mx - mn) * 0.5f;
        // Glyph y grows downwards; world up is the other way.
        list.AddWorldQuad(centre + right * c.x - up * c.y, right * h.x, up * h.y, g.uv, color);
    }
}

void SceneDraw::BuildTestPicture(Vec2 viewport, float time, DrawList& list) {
    list.Clear();
    list.viewport = viewport;
    list.camera =
        MakeCamera({0.0f, 7.5f, -8.0f}, {0.0f, 0.5f, 6.0f}, 60.0f, viewport.x / viewport.y, 0.3f, 300.0f);
    list.environment.skyTop = {0.36f, 0.62f, 0.98f, 1.0f};
    list.environment.skyHorizon = {0.98f, 0.82f, 0.72f, 1.0f};
    list.environment.fogColor = list.environment.skyHorizon;

    ShadeParams ground;
    ground.main = {0.55f, 0.85f, 0.45f, 1.0f};
    ShadeParams road;
    road.main = {0.95f, 0.9f, 0.78f, 1.0f};
    for (int i = 0; i < 12; ++i) {
        float z = static_cast<float>(i) * 10.0f;
        list.AddMesh(MeshKind::Plane, ground, Trs({0.0f, -0.01f, z}, IdentityQuat(), {3.0f, 1.0f, 1.0f}));
        list.AddMesh(MeshKind::Box, road, Trs({0.0f, -0.1f, z}, IdentityQuat(), {4.0f, 0.2f, 10.0f}));
    }

    ShadeParams figure;
    figure.main = {0.2f, 0.45f, 1.0f, 1.0f};
    figure.rim = {1.0f, 1.0f, 1.0f, 0.6f};
    ShadeParams enemy;
    enemy.main = {1.0f, 0.3f, 0.3f, 1.0f};
    enemy.rim = {1.0f, 0.9f, 0.8f, 0.5f};
    auto stick = [&](const Vec3& at, const ShadeParams& m, float phase) {
        float s = std::sin(phase) * 0.5f;
        Vec3 hip = at + Vec3(0.0f, 0.95f, 0.0f), neck = at + Vec3(0.0f, 1.75f, 0.0f);
        list.AddMesh(MeshKind::Sphere, m, Trs(at + Vec3(0.0f, 2.1f, 0.0f), IdentityQuat(), Vec3(0.5f)));
        list.AddMesh(MeshKind::Capsule, m, Limb(hip, neck, 0.2f));
        for (int side = -1; side <= 1; side += 2) {
            float sw = s * static_cast<float>(side);
            Vec3 knee = hip + Vec3(0.12f * side, -0.45f, 0.3f * sw);
            Vec3 foot = knee + Vec3(0.0f, -0.5f, 0.1f * sw - 0.05f);
            list.AddMesh(MeshKind::Capsule, m, Limb(hip + Vec3(0.1f * side, 0.0f, 0.0f), knee, 0.16f));
            list.AddMesh(MeshKind::Capsule, m, Limb(knee, foot, 0.16f));
            Vec3 elbow = neck + Vec3(0.3f * side, -0.35f, -0.3f * sw);
            Vec3 hand = elbow + Vec3(0.05f * side, -0.35f, 0.2f - 0.2f * sw);
            list.AddMesh(MeshKind::Capsule, m, Limb(neck, elbow, 0.14f));
            list.AddMesh(MeshKind::Capsule, m, Limb(elbow, hand, 0.14f));
        }
    };
    stick({0.0f, 0.0f, 0.0f}, figure, time * 8.0f);
    for (int i = 0; i < 3; ++i)
        stick({-1.2f + 1.2f * i, 0.0f, 14.0f + 2.0f * i}, enemy, 0.0f);

    ShadeParams steel;
    steel.main = {0.8f, 0.85f, 0.95f, 1.0f};
    steel.highlight = {1.2f, 1.2f, 1.2f, 1.0f};
    steel.rim = {1.0f, 1.0f, 1.0f, 0.8f};
    for (int k = 0; k < 5; ++k) {
        Vec3 p(-2.4f + 1.2f * k, 1.2f, 6.0f);
        list.AddMesh(static_cast<MeshKind>(static_cast<int>(MeshKind::Blade0) + k), steel,
                     Trs(p, glm::angleAxis(time * 6.0f + k, kUp) * glm::angleAxis(0.6f, kRight), Vec3(0.9f)));
    }
    ShadeParams gem;
    gem.main = {0.3f, 0.9f, 1.0f, 1.0f};
    gem.rim = {1.0f, 1.0f, 1.0f, 0.9f};
    gem.emission = 0.2f;
    for (int k = 0; k < 3; ++k)
        list.AddMesh(MeshKind::Diamond, gem,
                     Trs({-1.0f + 1.0f * k, 0.6f, 9.0f}, glm::angleAxis(time * 2.0f + k, kUp), Vec3(0.5f)));
    ShadeParams gateMat;
    gateMat.main = {0.3f, 0.8f, 1.0f, 1.0f};
    list.AddMesh(MeshKind::GateFrame, gateMat, Trs({-1.0f, 0.0f, 11.0f}, IdentityQuat(), Vec3(0.9f)));
    ShadeParams panel = gateMat;
    panel.transparent = true;
    panel.main.a = 0.45f;
    panel.unlit = true;
    list.AddMesh(MeshKind::Quad, panel, Trs({-1.0f, 0.9f, 11.0f}, IdentityQuat(), {1.8f, 1.8f, 1.0f}));
    list.AddMesh(MeshKind::Cylinder, steel, Trs({2.0f, 0.5f, 9.0f}, IdentityQuat(), {0.6f, 0.5f, 0.6f}));
    list.AddMesh(MeshKind::Box, enemy, Trs({2.0f, 0.5f, 12.0f}, IdentityQuat(), Vec3(0.8f)));

    Vec3 hand(0.35f, 1.2f, 0.2f), blade(0.0f, 1.2f, 6.0f);
    Vec3 rope[12];
    for (int i = 0; i < 12; ++i) {
        float t = static_cast<float>(i) / 11.0f;
        rope[i] = glm::mix(hand, blade, t) + Vec3(0.0f, -0.6f * std::sin(t * 3.14159f), 0.0f);
    }
    list.AddLine(rope, 12, 0.06f, {0.35f, 0.2f, 0.1f, 1.0f}, {0.35f, 0.2f, 0.1f, 1.0f});
    Vec3 aim[2] = {{0.0f, 0.05f, 0.5f}, {0.0f, 0.05f, 8.0f}};
    list.AddLine(aim, 2, 0.25f, {1.0f, 1.0f, 1.0f, 0.8f}, {1.0f, 1.0f, 1.0f, 0.1f});

    const AtlasRegion& soft = atlas_.Find("soft");
    for (int i = 0; i < 16; ++i) {
        float a = static_cast<float>(i) * 0.4f + time;
        list.AddBillboard({1.5f + 0.6f * std::cos(a), 1.5f + 0.3f * std::sin(a * 1.3f), 8.0f}, Vec2(0.4f),
                          0.0f, soft.uv, {1.0f, 0.85f, 0.2f, 0.8f});
    }
    for (int i = 0; i < 3; ++i)
        AddWorldText(list, std::to_string(3 + i * 2), {-1.2f + 1.2f * i, 2.9f, 14.0f + 2.0f * i}, 0.6f,
                     {1.0f, 1.0f, 1.0f, 1.0f});
    AddWorldText(list, "+2 BLADE", {-1.0f, 1.0f, 11.0f}, 0.4f, {1.0f, 1.0f, 1.0f, 1.0f});

    const AtlasRegion& rr = atlas_.Find("roundrect");
    const float w = viewport.x, h = viewport.y;
    list.AddUiQuad({w * 0.1f, h * 0.04f}, {w * 0.9f, h * 0.07f}, rr.uv, {0.0f, 0.0f, 0.0f, 0.35f});
    list.AddUiQuad({w * 0.1f, h * 0.04f}, {w * 0.55f, h * 0.07f}, rr.uv, {1.0f, 0.85f, 0.2f, 1.0f});
    AddUiText(list, "LEVEL 3", {0.0f, h * 0.075f}, {w, h * 0.12f}, h * 0.04f, {0.5f, 0.5f},
              {1.0f, 1.0f, 1.0f, 1.0f});
    const AtlasRegion& g = atlas_.Find("gem");
    list.AddUiQuad({w * 0.72f, h * 0.13f}, {w * 0.78f, h * 0.13f + w * 0.06f}, g.uv,
                   {0.3f, 0.9f, 1.0f, 1.0f});
    AddUiText(list, "125", {w * 0.79f, h * 0.13f}, {w * 0.98f, h * 0.13f + w * 0.06f}, h * 0.03f,
              {0.0f, 0.5f}, {1.0f, 1.0f, 1.0f, 1.0f});
    list.Finish();
}

} // namespace engine::render
