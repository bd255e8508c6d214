// The scene walk: the main camera and the environment, the draw table that gives each drawable
// component type its routine, the view volume that keeps out what cannot be seen, and the
// looks (shading and toon colours) of renderers.
#include "engine/render/SceneDraw.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/fx/Camera.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/Material.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/RenderSettings.h"
#include "engine/fx/RoadRenderer.h"
#include "engine/fx/SpriteRenderer.h"
#include "engine/fx/StickFigureRenderer.h"
#include "engine/fx/TextMeshLabel.h"
#include "engine/rope/Rope.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine::render {
SceneDraw::SceneDraw(Atlas& atlas, Font& font) : atlas_(atlas), font_(font) {
    Register<MeshRenderer, &SceneDraw::DrawMesh>();
    Register<StickFigureRenderer, &SceneDraw::DrawStickFigure>();
    Register<RoadRenderer, &SceneDraw::DrawRoad>();
    Register<Rope, &SceneDraw::DrawRope>();
    Register<LineRenderer, &SceneDraw::DrawLine>();
    Register<ParticleSystem, &SceneDraw::DrawParticles>();
    Register<SpriteRenderer, &SceneDraw::DrawSprite>();
    Register<TextMeshLabel, &SceneDraw::DrawLabel>();
    Register<ui::Canvas, &SceneDraw::CollectCanvas>();
}

void SceneDraw::SetupCamera(Scene& scene, const Camera* camera, Vec2 viewport) {
    DrawList& list = *list_;
    const float aspect = viewport.y > 0.0f ? viewport.x / viewport.y : 1.0f;
    if (!camera) {
        list.camera = MakeCamera({0.0f, 9.0f, -9.0f}, {0.0f, 0.0f, 8.0f}, 60.0f, aspect, 0.3f, 300.0f);
    } else {
        const Transform& t = camera->transform();
        CameraParams& c = list.camera;
        c.position = t.position();
        const Quat q = t.rotation();
        c.forward = glm::normalize(q * kForward);
        c.up = glm::normalize(q * kUp);
        c.right = glm::normalize(q * kRight);
        c.view = ViewMatrix(c.position, c.right, c.up, c.forward);
        c.projection =
            glm::perspective(glm::radians(camera->fieldOfView), aspect, std::max(camera->nearClip, 0.01f),
                             std::max(camera->farClip, camera->nearClip + 0.1f));
    }

    // Sky and fog from the scene's render settings; without a sky material the camera's clear colour.
    RenderSettings& rs = RenderSettings::Of(scene);
    Environment& env = list.environment;
    Color tint = camera ? camera->clearColor : env.skyTop;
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
    env.skyTop = {tint.r * 0.82f, tint.g * 0.82f, tint.b * 0.82f, 1.0f};
}

void SceneDraw::Build(const std::vector<Scene*>& scenes, Vec2 viewport, DrawList& list) {
    list.Clear();
    list.viewport = viewport;
    list_ = &list;
    objectsVisited_ = 0;
    renderersCulled_ = 0;
    looks_.clear();
    softUv_ = atlas_.Find("soft").uv;
    // The main camera of the last scene that has one, so a loaded game scene takes over from the
    // boot scene; its scene's settings give the sky and fog.
    bool haveCamera = false;
    for (Scene* scene : scenes) {
        const Camera* camera = Camera::Main(*scene);
        if (camera || !haveCamera) {
            SetupCamera(*scene, camera, viewport);
            haveCamera = haveCamera || camera;
        }
    }
    view_ = ViewVolume(list.camera, list.environment);
    for (Scene* scene : scenes) {
        worldCanvases_.clear();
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
    for (const auto& cp : object.components()) {
        const Component& c = *cp;
        const auto draw = table_.Find(c.type());
        if (!draw || !c.isActiveAndEnabled()) continue;
        if (!draw(*this, c)) return;
    }
    for (Transform* child : object.transform().children())
        WalkObject(child->object());
}

bool SceneDraw::Sees(const Vec3& centre, float radius) {
    if (view_.Sees(centre, radius)) return true;
    ++renderersCulled_;
    return false;
}

const SceneDraw::Look& SceneDraw::LookOf(const Renderer& r) {
    // Renderers without a block look the way their material does: worked out once a frame each.
    const Material* material = r.sharedMaterial();
    const bool shared = !r.HasPropertyBlock();
    if (shared)
        for (const CachedLook& c : looks_)
            if (c.material == material) return c.look;

    Look look;
    if (material) {
        const std::string& s = material->shader;
        look.shade.unlit = s == "unlit" || s == "particle" || s == "skybox";
    }
    ToonColors& colors = look.colors;
    colors.main = r.ResolveColor("_Color");
    colors.highlight = r.HasColor("_HColor") ? r.ResolveColor("_HColor") : colors.main;
    colors.shadow =
        r.HasColor("_SColor")
            ? r.ResolveColor("_SColor")
            : WithBrightness(colors.main, std::max({colors.main.r, colors.main.g, colors.main.b}) * 0.62f);
    colors.rim = r.HasColor("_RimColor") ? r.ResolveColor("_RimColor") : Color{1.0f, 1.0f, 1.0f, 0.0f};
    colors.highlight.a = colors.shadow.a = colors.main.a;
    look.shade.transparent = colors.main.a < 0.999f;

    if (!shared) {
        blockLook_ = look;
        return blockLook_;
    }
    looks_.push_back({material, look});
    return looks_.back().look;
}

} // namespace engine::render
