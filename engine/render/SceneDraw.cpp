// Drawing the scenes' content into a DrawList.
#include "engine/render/SceneDraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/StickFigure.h"
#include "engine/fx/Camera.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/Material.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/RenderSettings.h"
#include "engine/fx/SpriteRenderer.h"
#include "engine/fx/TextMeshLabel.h"
#include "engine/path/PathSpline.h"
#include "engine/rope/Rope.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/View.h"

namespace engine::render {
namespace {

constexpr float kPi = 3.14159265358979f;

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

// The same in an object's space: world * limb.
Mat4 Limb(const Mat4& world, const Vec3& a, const Vec3& b, float thickness) {
    return world * Limb(a, b, thickness);
}

// Extent of each built-in mesh, so that a renderer's `size` is the drawn extent.
const std::array<Vec3, kMeshKindCount>& NativeExtents() {
    static const std::array<Vec3, kMeshKindCount> extents = [] {
        std::array<Vec3, kMeshKindCount> e{};
        for (int k = 0; k < kMeshKindCount; ++k) {
            MeshData m = BuildMesh(static_cast<MeshKind>(k));
            e[static_cast<size_t>(k)] = m.boundsMax - m.boundsMin;
        }
        return e;
    }();
    return extents;
}

Vec3 MeshScale(MeshKind kind, const Vec3& size) {
    const Vec3& e = NativeExtents()[static_cast<size_t>(kind)];
    auto axis = [](float want, float have) {
        return have > 1e-4f ? want / have : (want != 0.0f ? want : 1.0f);
    };
    return {axis(size.x, e.x), axis(size.y, e.y), axis(size.z, e.z)};
}

bool HasColor(const MeshRenderer& r, std::string_view property) {
    if (r.propertyBlock().HasColor(property)) return true;
    const Material* m = r.sharedMaterial();
    return m && m->HasColor(property);
}

// Brightness (the largest channel) set to value, hue and saturation kept.
Color WithBrightness(const Color& c, float value) {
    float v = std::max({c.r, c.g, c.b});
    if (v <= 1e-4f) return {value, value, value, c.a};
    float k = value / v;
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Color Mul(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
Color WithAlpha(const Color& c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}

Vec2 AlignmentOf(ui::TextAlignment a) {
    switch (a) {
    case ui::TextAlignment::TopLeft:
        return {0.0f, 0.0f};
    case ui::TextAlignment::Top:
        return {0.5f, 0.0f};
    case ui::TextAlignment::TopRight:
        return {1.0f, 0.0f};
    case ui::TextAlignment::Left:
        return {0.0f, 0.5f};
    case ui::TextAlignment::Center:
        return {0.5f, 0.5f};
    case ui::TextAlignment::Right:
        return {1.0f, 0.5f};
    case ui::TextAlignment::BottomLeft:
        return {0.0f, 1.0f};
    case ui::TextAlignment::Bottom:
        return {0.5f, 1.0f};
    case ui::TextAlignment::BottomRight:
        return {1.0f, 1.0f};
    }
    return {0.5f, 0.5f};
}

} // namespace

// The engine's axes are left-handed (+x right, +y up, +z forward); GL's eye space looks down -z.
// The view matrix is the inverse of the camera's placement followed by a flip of z, which mirrors
// the winding of triangles: the renderer treats clockwise as front-facing.
Mat4 ViewMatrix(const Vec3& position, const Vec3& right, const Vec3& up, const Vec3& forward) {
    Mat4 world(1.0f);
    world[0] = Vec4(right, 0.0f);
    world[1] = Vec4(up, 0.0f);
    world[2] = Vec4(forward, 0.0f);
    world[3] = Vec4(position, 1.0f);
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

CameraParams MakeCamera(const Vec3& eye, const Vec3& target, float fov, float aspect, float nearPlane,
                        float farPlane) {
    CameraParams c;
    c.position = eye;
    c.forward = glm::normalize(target - eye);
    c.right = glm::normalize(glm::cross(kUp, c.forward));
    c.up = glm::cross(c.forward, c.right);
    c.view = ViewMatrix(c.position, c.right, c.up, c.forward);
    c.projection = glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
    return c;
}

void SceneDraw::SetupCamera(Scene& scene, Vec2 viewport) {
    DrawList& list = *list_;
    const float aspect = viewport.y > 0.0f ? viewport.x / viewport.y : 1.0f;
    if (!camera_) {
        list.camera = MakeCamera({0.0f, 9.0f, -9.0f}, {0.0f, 0.0f, 8.0f}, 60.0f, aspect, 0.3f, 300.0f);
    } else {
        const Transform& t = camera_->transform();
        CameraParams& c = list.camera;
        c.position = t.position();
        const Quat q = t.rotation();
        c.forward = glm::normalize(q * kForward);
        c.up = glm::normalize(q * kUp);
        c.right = glm::normalize(q * kRight);
        c.view = ViewMatrix(c.position, c.right, c.up, c.forward);
        c.projection =
            glm::perspective(glm::radians(camera_->fieldOfView), aspect, std::max(camera_->nearClip, 0.01f),
                             std::max(camera_->farClip, camera_->nearClip + 0.1f));
    }

    // Sky and fog from the scene's render settings; without a sky material the camera's clear colour.
    RenderSettings& rs = RenderSettings::Of(scene);
    Environment& env = list.environment;
    Color tint = camera_ ? camera_->clearColor : env.skyTop;
    if (const Material* sky = rs.skyMaterial) {
        if (sky->HasColor("_TintColor"))
            tint = sky->GetColor("_TintColor");
        else if (sky->HasColor("_Color"))
            tint = sky->GetColor("_Color");
    }
    env.fog = rs.fog;
    env.fogColor = rs.fogColor;
    env.fogStart = rs.fogStart;
    env.fogEnd = rs.fogEnd;
    env.ambient = rs.ambientColor;
    // The horizon melts into the fog; the zenith is the tint, a little deeper.
    env.skyHorizon = rs.fog ? rs.fogColor : tint;
    env.skyTop = Mul(tint, 0.82f);
    env.skyTop.a = 1.0f;
}

void SceneDraw::Build(const std::vector<Scene*>& scenes, Vec2 viewport, DrawList& list) {
    list.Clear();
    list.viewport = viewport;
    list_ = &list;
    objectsVisited_ = 0;
    bool haveCamera = false;
    for (Scene* scene : scenes) {
        // The main camera: tagged "MainCamera" first, else the first active one (of the last scene
        // that has any, so a loaded game scene takes over from the boot scene).
        camera_ = nullptr;
        const Camera* first = nullptr;
        std::vector<Camera*> cams;
        for (Object* root : scene->roots())
            root->GetComponentsInChildren<Camera>(cams);
        for (const Camera* c : cams) {
            if (!c->isActiveAndEnabled()) continue;
            if (c->object().CompareTag("MainCamera")) {
                camera_ = c;
                break;
            }
            if (!first) first = c;
        }
        if (!camera_) camera_ = first;
        if (camera_ || !haveCamera) {
            SetupCamera(*scene, viewport);
            haveCamera = haveCamera || camera_;
        }
    }
    for (Scene* scene : scenes) {
        worldCanvases_.clear();
        // The level's road takes the colour of the scene's ground material.
        groundMaterial_ = scene->FindAsset<Material>("Ground");
        for (Object* root : scene->roots())
            WalkObject(*root);
        for (const ui::Canvas* c : worldCanvases_)
            DrawWorldCanvas(*c);
    }
    list.Finish();
    for (Scene* scene : scenes)
        DrawUi(*scene);
    list_ = nullptr;
}

void SceneDraw::WalkObject(Object& object) {
    if (!object.activeInScene()) return;
    ++objectsVisited_;
    DrawList& list = *list_;
    bool hasMesh = false;
    const Animator* figure = nullptr;
    for (const auto& cp : object.components()) {
        const Component* c = cp.get();
        if (!c->isActiveAndEnabled()) continue;
        const ComponentType& type = c->type();
        if (&type == &MeshRenderer::StaticType()) {
            hasMesh = true;
            DrawMesh(static_cast<const MeshRenderer&>(*c));
        } else if (&type == &Animator::StaticType()) {
            figure = static_cast<const Animator*>(c);
        } else if (&type == &PathSpline::StaticType()) {
            DrawPath(static_cast<const PathSpline&>(*c));
        } else if (&type == &Rope::StaticType()) {
            const auto& rope = static_cast<const Rope&>(*c);
            const auto& pts = rope.positions();
            list.AddLine(pts.data(), pts.size(), rope.width, rope.color, rope.color);
        } else if (&type == &LineRenderer::StaticType()) {
            const auto& line = static_cast<const LineRenderer&>(*c);
            if (line.positions.size() < 2) continue;
            if (line.useWorldSpace) {
                list.AddLine(line.positions.data(), line.positions.size(), line.width, line.color,
                             line.color);
            } else {
                thread_local std::vector<Vec3> world;
                world.clear();
                for (const Vec3& p : line.positions)
                    world.push_back(object.transform().TransformPoint(p));
                list.AddLine(world.data(), world.size(), line.width, line.color, line.color);
            }
        } else if (&type == &ParticleSystem::StaticType()) {
            DrawParticles(static_cast<const ParticleSystem&>(*c));
        } else if (&type == &SpriteRenderer::StaticType()) {
            const auto& sprite = static_cast<const SpriteRenderer&>(*c);
            const AtlasRegion& region = atlas_.Find(sprite.sprite);
            Vec4 uv = region.uv;
            if (sprite.flipX) std::swap(uv.x, uv.z);
            if (sprite.flipY) std::swap(uv.y, uv.w);
            const Transform& t = object.transform();
            const Vec3 scale = t.lossyScale();
            list.AddWorldQuad(t.position(), t.right() * (sprite.size.x * scale.x * 0.5f),
                              t.up() * (sprite.size.y * scale.y * 0.5f), uv, sprite.color);
        } else if (&type == &TextMeshLabel::StaticType()) {
            const auto& label = static_cast<const TextMeshLabel&>(*c);
            const float scale = object.transform().lossyScale().y;
            AddWorldText(list, label.text, object.transform().position(), label.fontSize * scale,
                         label.color);
        } else if (&type == &ui::Canvas::StaticType()) {
            const auto& canvas = static_cast<const ui::Canvas&>(*c);
            if (canvas.mode == ui::CanvasMode::World) worldCanvases_.push_back(&canvas);
            // Screen canvases go through the UI system's draw list; world ones are drawn after the
            // walk, their children are skipped here.
            return;
        }
    }
    // An animated figure without a renderer of its own (the runner's model) is the stick figure in
    // the runner's blue.
    if (figure && !hasMesh) {
        static const ToonColors runner = [] {
            ToonColors c = ToonColors::FromMain({0.16f, 0.42f, 1.0f, 1.0f});
            c.highlight = {0.35f, 0.62f, 1.0f, 1.0f};
            c.rim = {0.8f, 0.9f, 1.0f, 1.0f};
            return c;
        }();
        DrawStickFigure(object, Vec3(1.0f), object.transform().localToWorld(), runner, ShadeParams{});
    }
    for (Transform* child : object.transform().children())
        WalkObject(child->object());
}

void SceneDraw::DrawPath(const PathSpline& path) {
    if (path.pointCount() < 2) return;
    const float length = path.length();
    if (length < 0.1f) return;
    const Color ground =
        groundMaterial_ ? groundMaterial_->GetColor("_Color") : Color{0.75f, 0.75f, 0.72f, 1.0f};
    const ToonColors road = ToonColors::FromMain(ground);
    const ToonColors edge =
        ToonColors::FromMain(WithBrightness(ground, std::max({ground.r, ground.g, ground.b}) * 0.7f));
    const ShadeParams toon;
    // The road: a slab 6 wide under the path, in pieces of about 8 units so that curves follow it,
    // with darker kerbs at its sides; it runs on a little past both ends.
    const float width = 6.0f, kerb = 0.3f;
    // Under it all a wide field in the ground colour, darker, fading into the fog far away.
    {
        const PathSample mid = path.Evaluate(0.5f);
        const ToonColors field =
            ToonColors::FromMain(WithBrightness(ground, std::max({ground.r, ground.g, ground.b}) * 0.82f));
        list_->AddMesh(MeshKind::Box, toon,
                       Trs(mid.position - mid.up * 0.6f, mid.Rotation(), Vec3(200.0f, 0.2f, length + 200.0f)),
                       field);
    }
    const int pieces = std::clamp(static_cast<int>(length / 8.0f) + 1, 1, 64);
    const float piece = length / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
        const float f = (static_cast<float>(i) + 0.5f) / static_cast<float>(pieces);
        const PathSample s = path.Evaluate(f);
        const float extra = (i == 0 || i == pieces - 1) ? 6.0f : 0.0f;
        const float along = piece + 0.05f + extra;
        Vec3 centre = s.position - s.up * 0.15f;
        if (i == 0) centre -= s.forward * (extra * 0.5f);
        if (i == pieces - 1) centre += s.forward * (extra * 0.5f);
        Mat4 frame(1.0f);
        frame[0] = Vec4(s.right, 0.0f);
        frame[1] = Vec4(s.up, 0.0f);
        frame[2] = Vec4(s.forward, 0.0f);
        frame[3] = Vec4(centre, 1.0f);
        list_->AddMesh(MeshKind::Box, toon, frame * glm::scale(Mat4(1.0f), Vec3(width, 0.3f, along)), road);
        for (float side : {-1.0f, 1.0f})
            list_->AddMesh(MeshKind::Box, toon,
                           frame *
                               glm::translate(Mat4(1.0f), Vec3(side * (width + kerb) * 0.5f, 0.05f, 0.0f)) *
                               glm::scale(Mat4(1.0f), Vec3(kerb, 0.4f, along)),
                           edge);
    }
}

void SceneDraw::DrawMesh(const MeshRenderer& r) {
    const Material* material = r.sharedMaterial();
    ShadeParams shade;
    if (material) {
        const std::string& s = material->shader;
        shade.unlit = s == "unlit" || s == "particle" || s == "skybox";
    }
    ToonColors colors;
    colors.main = r.ResolveColor("_Color");
    colors.highlight = HasColor(r, "_HColor") ? r.ResolveColor("_HColor") : colors.main;
    colors.shadow =
        HasColor(r, "_SColor")
            ? r.ResolveColor("_SColor")
            : WithBrightness(colors.main, std::max({colors.main.r, colors.main.g, colors.main.b}) * 0.62f);
    if (HasColor(r, "_RimColor")) {
        colors.rim = r.ResolveColor("_RimColor");
    } else {
        colors.rim = {1.0f, 1.0f, 1.0f, 0.0f};
    }
    colors.highlight.a = colors.shadow.a = colors.main.a;
    shade.transparent = colors.main.a < 0.999f;

    const Mat4& world = r.transform().localToWorld();
    bool known = false;
    MeshKind kind = MeshKindFromName(r.mesh, &known);
    if (!known && (r.mesh == "stickman" || r.mesh == "Stickman" || r.mesh == "stickfigure")) {
        DrawStickFigure(r.object(), r.size, world, colors, shade);
        return;
    }
    list_->AddMesh(kind, shade, world * glm::scale(Mat4(1.0f), MeshScale(kind, r.size)), colors);
}

void SceneDraw::DrawStickFigure(const Object& object, const Vec3& size, const Mat4& objectWorld,
                                const ToonColors& colors, const ShadeParams& shade) {
    const Animator* animator = object.GetComponent<Animator>();
    StickPose pose = animator && animator->isActiveAndEnabled() ? animator->GetPose() : StickPose{};
    const StickJoints j = StickFigure::Solve(pose);
    const Mat4 world = objectWorld * glm::scale(Mat4(1.0f), size);
    DrawList& list = *list_;
    // Chunky limbs read well on a phone screen from the chase camera.
    const float limb = 0.13f, body = 0.17f;
    list.AddMesh(MeshKind::Sphere, shade,
                 world * Trs(j.head, IdentityQuat(), Vec3(StickFigure::kHeadRadius * 2.6f)), colors);
    list.AddMesh(MeshKind::Capsule, shade, Limb(world, j.pelvis, j.neck, body), colors);
    for (int s = 0; s < 2; ++s) {
        list.AddMesh(MeshKind::Capsule, shade, Limb(world, j.neck, j.shoulder[s], limb), colors);
        list.AddMesh(MeshKind::Capsule, shade, Limb(world, j.shoulder[s], j.elbow[s], limb), colors);
        list.AddMesh(MeshKind::Capsule, shade, Limb(world, j.elbow[s], j.hand[s], limb), colors);
        list.AddMesh(MeshKind::Capsule, shade, Limb(world, j.pelvis, j.hip[s], limb), colors);
        list.AddMesh(MeshKind::Capsule, shade, Limb(world, j.hip[s], j.knee[s], limb * 1.1f), colors);
        list.AddMesh(MeshKind::Capsule, shade, Limb(world, j.knee[s], j.foot[s], limb * 1.1f), colors);
    }
    // A soft blob shadow on the ground under the pelvis.
    const Vec3 pelvis = Vec3(world * Vec4(j.pelvis, 1.0f));
    const Vec3 feet = Vec3(objectWorld * Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const float height = std::max(pelvis.y - feet.y, 0.0f);
    const float radius = 0.45f * glm::length(Vec3(world[0])) / (1.0f + 0.3f * height);
    const AtlasRegion& soft = atlas_.Find("soft");
    list.AddWorldQuad({pelvis.x, feet.y + 0.03f, pelvis.z}, Vec3(radius, 0.0f, 0.0f),
                      Vec3(0.0f, 0.0f, radius), soft.uv, {0.0f, 0.0f, 0.0f, 0.28f});
}

void SceneDraw::DrawParticles(const ParticleSystem& system) {
    const int n = system.particleCount();
    if (n <= 0) return;
    const Particle* p = system.particles();
    const AtlasRegion& soft = atlas_.Find("soft");
    for (int i = 0; i < n; ++i) {
        const float t = Clamp01(p[i].normalizedAge());
        const float size = p[i].size * (1.0f - 0.5f * t);
        Color c = p[i].color;
        c.a *= 1.0f - t * t;
        list_->AddBillboard(p[i].position, Vec2(size * 2.0f), 0.0f, soft.uv, c);
    }
}

void SceneDraw::DrawWorldCanvas(const ui::Canvas& canvas) {
    // Billboarded: the canvas rectangle centred on its object, canvas units times the object's
    // scale in world units.
    const Transform& t = canvas.transform();
    const float scale = t.lossyScale().x;
    const ui::ScreenRect rect = canvas.rect();
    const Vec3 right = list_->camera.right * scale, down = -list_->camera.up * scale;
    const Vec3 origin = t.position() - right * (rect.width * 0.5f) - down * (rect.height * 0.5f);
    for (Transform* child : t.children())
        DrawWorldCanvasObject(child->object(), rect, origin, right, down, 1.0f);
}

void SceneDraw::DrawWorldCanvasObject(Object& object, const ui::ScreenRect& parent, const Vec3& origin,
                                      const Vec3& right, const Vec3& down, float alpha) {
    if (!object.activeInScene()) return;
    ui::ScreenRect rect = parent;
    if (const auto* r = object.GetComponent<ui::UiRect>()) rect = r->Compute(parent, 1.0f);
    auto at = [&](float x, float y) { return origin + right * x + down * y; };
    for (const auto& cp : object.components()) {
        if (!cp->isActiveAndEnabled()) continue;
        if (&cp->type() == &ui::Image::StaticType()) {
            const auto& img = static_cast<const ui::Image&>(*cp);
            const AtlasRegion& region = atlas_.Find(img.sprite);
            float w = rect.width;
            if (img.imageType == ui::ImageType::Filled && img.fillMethod == ui::FillMethod::Horizontal)
                w *= Clamp01(img.fillAmount);
            const Vec3 c = at(rect.x + w * 0.5f, rect.y + rect.height * 0.5f);
            list_->AddWorldQuad(c, right * (w * 0.5f), -down * (rect.height * 0.5f), region.uv,
                                WithAlpha(img.color, alpha));
        } else if (&cp->type() == &ui::Text::StaticType()) {
            const auto& text = static_cast<const ui::Text&>(*cp);
            if (!font_.loaded() || text.text.empty()) continue;
            glyphs_.clear();
            Vec2 size;
            font_.Layout(text.text, text.fontSize, glyphs_, size);
            const Vec2 align = AlignmentOf(text.alignment);
            const Vec2 o(rect.x + (rect.width - size.x) * align.x,
                         rect.y + (rect.height - size.y) * align.y + font_.ascent(text.fontSize));
            for (const GlyphQuad& g : glyphs_) {
                const Vec2 mn = o + g.min, mx = o + g.max;
                const Vec3 c = at((mn.x + mx.x) * 0.5f, (mn.y + mx.y) * 0.5f);
                list_->AddWorldQuad(c, right * ((mx.x - mn.x) * 0.5f), -down * ((mx.y - mn.y) * 0.5f), g.uv,
                                    WithAlpha(text.color, alpha));
            }
        }
    }
    for (Transform* child : object.transform().children())
        DrawWorldCanvasObject(child->object(), rect, origin, right, down, alpha);
}

void SceneDraw::DrawUi(Scene& scene) {
    ui::UiSystem* uiSystem = scene.FindSystem<ui::UiSystem>();
    if (!uiSystem) return;
    uiSystem->CollectDrawList(scene, uiItems_);
    for (const ui::UiDrawItem& item : uiItems_) {
        const ui::Graphic* g = item.graphic;
        if (!g) continue;
        const ui::Canvas* canvas = ui::FindCanvas(g->object());
        const float scale = canvas ? canvas->scaleFactor() : 1.0f;
        if (&g->type() == &ui::Image::StaticType())
            DrawImage(static_cast<const ui::Image&>(*g), item.rect, item.alpha, scale);
        else if (&g->type() == &ui::Text::StaticType())
            DrawText(static_cast<const ui::Text&>(*g), item.rect, item.alpha, scale);
    }
}

void SceneDraw::DrawImage(const ui::Image& image, const ui::ScreenRect& r, float alpha, float scale) {
    DrawList& list = *list_;
    const Color color = WithAlpha(image.color, alpha);
    if (color.a <= 0.002f || r.width <= 0.0f || r.height <= 0.0f) return;
    const AtlasRegion& region = image.sprite.empty() ? atlas_.white() : atlas_.Find(image.sprite);
    const Vec4 uv = region.uv;
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;

    if (image.imageType == ui::ImageType::Filled) {
        const float f = Clamp01(image.fillAmount);
        if (f <= 0.0f) return;
        if (image.fillMethod == ui::FillMethod::Horizontal) {
            if (!image.fillFromEnd)
                list.AddUiQuad({x0, y0}, {x0 + r.width * f, y1}, {uv.x, uv.y, Lerp(uv.x, uv.z, f), uv.w},
                               color);
            else
                list.AddUiQuad({x1 - r.width * f, y0}, {x1, y1}, {Lerp(uv.z, uv.x, f), uv.y, uv.z, uv.w},
                               color);
            return;
        }
        if (image.fillMethod == ui::FillMethod::Vertical) {
            if (!image.fillFromEnd)
                list.AddUiQuad({x0, y1 - r.height * f}, {x1, y1}, {uv.x, Lerp(uv.w, uv.y, f), uv.z, uv.w},
                               color);
            else
                list.AddUiQuad({x0, y0}, {x1, y0 + r.height * f}, {uv.x, uv.y, uv.z, Lerp(uv.y, uv.w, f)},
                               color);
            return;
        }
        // Radial: a fan from the centre, clockwise from the top (counter-clockwise from the end).
        const Vec2 c = r.center(), h(r.width * 0.5f, r.height * 0.5f);
        auto vertexAt = [&](float angle) {
            const Vec2 d(std::sin(angle), -std::cos(angle)); // 0 = up, growing clockwise on screen
            const float t = std::min(std::abs(d.x) > 1e-6f ? h.x / std::abs(d.x) : 1e9f,
                                     std::abs(d.y) > 1e-6f ? h.y / std::abs(d.y) : 1e9f);
            const Vec2 p = c + d * t;
            const Vec2 k((p.x - x0) / r.width, (p.y - y0) / r.height);
            return QuadVertex{{p.x, p.y, 0.0f}, {Lerp(uv.x, uv.z, k.x), Lerp(uv.y, uv.w, k.y)}, color};
        };
        const QuadVertex centre{{c.x, c.y, 0.0f}, {(uv.x + uv.z) * 0.5f, (uv.y + uv.w) * 0.5f}, color};
        const int steps = std::max(1, static_cast<int>(std::ceil(64.0f * f)));
        const float sweep = 2.0f * kPi * f * (image.fillFromEnd ? -1.0f : 1.0f);
        QuadVertex prev = vertexAt(0.0f);
        for (int i = 1; i <= steps; ++i) {
            QuadVertex next = vertexAt(sweep * static_cast<float>(i) / static_cast<float>(steps));
            list.AddUiTriangle(centre, prev, next);
            prev = next;
        }
        return;
    }

    if (region.border <= 0.0f) {
        list.AddUiQuad({x0, y0}, {x1, y1}, uv, color);
        return;
    }
    // Nine slices: corners keep their shape, edges and middle stretch.
    const float b = std::min({region.border * scale * 1.6f, r.width * 0.5f, r.height * 0.5f});
    const float bu = region.border / Atlas::kSize;
    const float xs[4] = {x0, x0 + b, x1 - b, x1}, ys[4] = {y0, y0 + b, y1 - b, y1};
    const float us[4] = {uv.x, uv.x + bu, uv.z - bu, uv.z}, vs[4] = {uv.y, uv.y + bu, uv.w - bu, uv.w};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                list.AddUiQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j], us[i + 1], vs[j + 1]},
                               color);
}

void SceneDraw::DrawText(const ui::Text& text, const ui::ScreenRect& r, float alpha, float scale) {
    const Color color = WithAlpha(text.color, alpha);
    if (color.a <= 0.002f) return;
    float px = text.fontSize * scale;
    // Text wider than its box shrinks to fit rather than spilling over its neighbours.
    const float width = font_.Measure(text.text, px);
    if (width > r.width * 1.05f && width > 0.0f) px *= r.width * 1.05f / width;
    AddUiText(*list_, text.text, {r.x, r.y}, {r.x + r.width, r.y + r.height}, px, AlignmentOf(text.alignment),
              color);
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
    // Light text gets a soft dark shadow so that it reads over a pale sky or road.
    if (0.3f * color.r + 0.59f * color.g + 0.11f * color.b > 0.6f) {
        const Vec2 drop(pixelSize * 0.05f, pixelSize * 0.07f);
        const Color shadow{0.0f, 0.0f, 0.0f, color.a * 0.35f};
        for (const GlyphQuad& g : glyphs_)
            list.AddUiQuad(origin + drop + g.min, origin + drop + g.max, g.uv, shadow);
    }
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
    // Sky as a level would have it: the tint at the horizon (where the fog meets it), deeper above.
    const Color tint{0.55f, 0.78f, 1.0f, 1.0f};
    list.environment.skyHorizon = tint;
    list.environment.fogColor = tint;
    list.environment.skyTop = {tint.r * 0.82f, tint.g * 0.82f, tint.b * 0.82f, 1.0f};

    const ShadeParams toon;
    ToonColors ground = ToonColors::FromMain({0.55f, 0.85f, 0.45f, 1.0f});
    ToonColors road = ToonColors::FromMain({0.95f, 0.9f, 0.78f, 1.0f});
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
    auto stick = [&](const Vec3& at, const ToonColors& m, float phase) {
        float s = std::sin(phase) * 0.5f;
        Vec3 hip = at + Vec3(0.0f, 0.95f, 0.0f), neck = at + Vec3(0.0f, 1.75f, 0.0f);
        list.AddMesh(MeshKind::Sphere, toon, Trs(at + Vec3(0.0f, 2.1f, 0.0f), IdentityQuat(), Vec3(0.5f)), m);
        list.AddMesh(MeshKind::Capsule, toon, Limb(hip, neck, 0.2f), m);
        for (int side = -1; side <= 1; side += 2) {
            float sw = s * static_cast<float>(side);
            Vec3 knee = hip + Vec3(0.12f * side, -0.45f, 0.3f * sw);
            Vec3 foot = knee + Vec3(0.0f, -0.5f, 0.1f * sw - 0.05f);
            list.AddMesh(MeshKind::Capsule, toon, Limb(hip + Vec3(0.1f * side, 0.0f, 0.0f), knee, 0.16f), m);
            list.AddMesh(MeshKind::Capsule, toon, Limb(knee, foot, 0.16f), m);
            Vec3 elbow = neck + Vec3(0.3f * side, -0.35f, -0.3f * sw);
            Vec3 hand = elbow + Vec3(0.05f * side, -0.35f, 0.2f - 0.2f * sw);
            list.AddMesh(MeshKind::Capsule, toon, Limb(neck, elbow, 0.14f), m);
            list.AddMesh(MeshKind::Capsule, toon, Limb(elbow, hand, 0.14f), m);
        }
    };
    stick({0.0f, 0.0f, 0.0f}, figure, time * 8.0f);
    for (int i = 0; i < 3; ++i)
        stick({-1.2f + 1.2f * i, 0.0f, 14.0f + 2.0f * i}, enemy, 0.0f);

    ToonColors steel = ToonColors::FromMain({0.8f, 0.85f, 0.95f, 1.0f});
    steel.rim = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int k = 0; k < 5; ++k) {
        Vec3 p(-2.4f + 1.2f * k, 1.2f, 6.0f);
        list.AddMesh(static_cast<MeshKind>(static_cast<int>(MeshKind::Blade0) + k), toon,
                     Trs(p, glm::angleAxis(time * 6.0f + k, kUp) * glm::angleAxis(0.6f, kRight), Vec3(0.9f)),
                     steel);
    }
    ToonColors gem = ToonColors::FromMain({0.3f, 0.9f, 1.0f, 1.0f});
    gem.rim = {1.0f, 1.0f, 1.0f, 1.0f};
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
    ToonColors panel = gateColors;
    panel.main.a = 0.45f;
    list.AddMesh(MeshKind::Quad, glass, Trs({-1.0f, 0.9f, 11.0f}, IdentityQuat(), {1.8f, 1.8f, 1.0f}), panel);
    list.AddMesh(MeshKind::Cylinder, toon, Trs({2.0f, 0.5f, 9.0f}, IdentityQuat(), {0.6f, 0.5f, 0.6f}),
                 steel);
    list.AddMesh(MeshKind::Box, toon, Trs({2.0f, 0.5f, 12.0f}, IdentityQuat(), Vec3(0.8f)), enemy);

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
