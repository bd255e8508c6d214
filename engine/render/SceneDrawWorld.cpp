// Drawing the world's renderers: built-in meshes, stick figures in their animators' poses, the
// road under a path, ropes and lines as ribbons, particles, sprites and world labels. Each one
// that has a place and a size is first tested against the view.
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/StickFigure.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/RoadRenderer.h"
#include "engine/fx/SpriteRenderer.h"
#include "engine/fx/StickFigureRenderer.h"
#include "engine/fx/TextMeshLabel.h"
#include "engine/render/Placement.h"
#include "engine/render/SceneDraw.h"
#include "engine/rope/Rope.h"
#include "engine/scene/Object.h"
#include "engine/ui/TextScale.h"

namespace engine::render {
namespace {

// The longest of a matrix's three axes: how much it scales a radius at most.
float MaxAxis(const Mat4& m) {
    return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                               glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

// The object's animator, found by its exact type (no cast on the path).
const Animator* AnimatorOf(const Object& object) {
    for (const auto& c : object.components())
        if (&c->type() == &Animator::StaticType()) return static_cast<const Animator*>(c.get());
    return nullptr;
}

// A stick figure's reach around the point above its feet: standing with its arms up, or lying.
constexpr float kFigureCentreHeight = 1.0f, kFigureRadius = 1.6f;
// A figure whose bounds span less of the screen's height than this is drawn with the spheres and
// capsules of fewer segments: its facets are then a pixel or two.
constexpr float kFigureFarFraction = 0.08f;

} // namespace

void SceneDraw::DrawMesh(const MeshRenderer& r) {
    const MeshKind kind = MeshKindFromName(r.mesh);
    const MeshBounds& bounds = BoundsOf(kind);
    const Mat4 model = r.transform().localToWorld() * glm::scale(Mat4(1.0f), MeshScale(kind, r.size));
    const Vec3 centre(model * Vec4(bounds.centre, 1.0f));
    const Vec3 half = bounds.extent * 0.5f;
    const float radius =
        glm::length(Vec3(glm::length(Vec3(model[0])) * half.x, glm::length(Vec3(model[1])) * half.y,
                         glm::length(Vec3(model[2])) * half.z));
    if (!Sees(centre, radius)) return;
    const Look& look = LookOf(r);
    list_->AddMesh(kind, look.shade, model, look.colors);
}

void SceneDraw::DrawStickFigure(const StickFigureRenderer& r) {
    const Object& object = r.object();
    const Mat4& objectWorld = r.transform().localToWorld();
    const Mat4 world = objectWorld * glm::scale(Mat4(1.0f), r.size);
    const float scale = MaxAxis(world);
    const Vec3 centre(world * Vec4(0.0f, kFigureCentreHeight, 0.0f, 1.0f));
    if (!Sees(centre, kFigureRadius * scale)) return;
    // The share of the screen's height the figure spans (projection[1][1] is 1 / tan(fov / 2)).
    const float distance = glm::length(centre - list_->camera.position);
    const bool far = kFigureRadius * scale * list_->camera.projection[1][1] < kFigureFarFraction * distance;
    const MeshKind sphere = far ? MeshKind::SphereLow : MeshKind::Sphere;
    const MeshKind capsule = far ? MeshKind::CapsuleLow : MeshKind::Capsule;

    const Look& look = LookOf(r);
    const ShadeParams shade = look.shade;
    const ToonColors colors = look.colors;
    const Animator* animator = AnimatorOf(object);
    const StickPose pose = animator && animator->isActiveAndEnabled() ? animator->GetPose() : StickPose{};
    const StickJoints j = StickFigure::Solve(pose);
    DrawList& list = *list_;
    auto limb = [&](const Vec3& a, const Vec3& b, float width) {
        list.AddMesh(capsule, shade, world * Limb(a, b, width), colors);
    };
    list.AddMesh(sphere, shade, world * Trs(j.head, IdentityQuat(), Vec3(r.headSize)), colors);
    limb(j.pelvis, j.neck, r.bodyWidth);
    for (int s = 0; s < 2; ++s) {
        limb(j.neck, j.shoulder[s], r.limbWidth);
        limb(j.shoulder[s], j.elbow[s], r.limbWidth);
        limb(j.elbow[s], j.hand[s], r.limbWidth);
        limb(j.pelvis, j.hip[s], r.limbWidth);
        limb(j.hip[s], j.knee[s], r.legWidth);
        limb(j.knee[s], j.foot[s], r.legWidth);
    }
    // A soft blob shadow on the ground under the pelvis, smaller the higher the pelvis rises.
    const Vec3 pelvis = Vec3(world * Vec4(j.pelvis, 1.0f));
    const Vec3 feet = Vec3(objectWorld * Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const float height = std::max(pelvis.y - feet.y, 0.0f);
    const float radius = r.shadowRadius * glm::length(Vec3(world[0])) / (1.0f + 0.3f * height);
    list.AddWorldQuad({pelvis.x, feet.y + 0.03f, pelvis.z}, Vec3(radius, 0.0f, 0.0f),
                      Vec3(0.0f, 0.0f, radius), softUv_, r.shadowColor);
}

void SceneDraw::DrawRoad(const RoadRenderer& r) {
    const std::vector<RoadRenderer::Box>& boxes = r.Boxes();
    if (boxes.empty()) return;
    const Color ground = r.ResolveColor("_Color");
    const float bright = std::max({ground.r, ground.g, ground.b});
    const ToonColors road = ToonColors::FromMain(ground);
    const ToonColors kerb = ToonColors::FromMain(WithBrightness(ground, bright * r.kerbShade));
    const ToonColors field = ToonColors::FromMain(WithBrightness(ground, bright * r.fieldShade));
    const ShadeParams toon;
    for (const RoadRenderer::Box& b : boxes) {
        if (!Sees(b.centre, b.radius)) continue;
        const ToonColors& colors = b.part == RoadRenderer::Part::Road   ? road
                                   : b.part == RoadRenderer::Part::Kerb ? kerb
                                                                        : field;
        list_->AddMesh(MeshKind::Box, toon, b.model, colors);
    }
}

void SceneDraw::DrawRope(const Rope& rope) {
    const auto& points = rope.positions();
    list_->AddLine(points.data(), points.size(), rope.width, rope.color, rope.color);
}

void SceneDraw::DrawLine(const LineRenderer& line) {
    if (line.positions.size() < 2) return;
    const Vec3* points = line.positions.data();
    if (!line.useWorldSpace) {
        linePoints_.clear();
        for (const Vec3& p : line.positions)
            linePoints_.push_back(line.transform().TransformPoint(p));
        points = linePoints_.data();
    }
    // An outlined line (the aim line) first lays a wider dark ribbon under itself, so that a pale
    // line still reads on snow or sand.
    if (line.outlineWidth > 0.0f) {
        const Color edge{0.05f, 0.06f, 0.1f, line.color.a * 0.6f};
        list_->AddLine(points, line.positions.size(), line.width + 2.0f * line.outlineWidth, edge, edge);
    }
    list_->AddLine(points, line.positions.size(), line.width, line.color, line.color);
}

void SceneDraw::DrawParticles(const ParticleSystem& system) {
    const int n = system.particleCount();
    if (n <= 0) return;
    const Particle* p = system.particles();
    for (int i = 0; i < n; ++i) {
        const float t = Clamp01(p[i].normalizedAge());
        const float size = p[i].size * (1.0f - 0.5f * t);
        Color c = p[i].color;
        c.a *= 1.0f - t * t;
        list_->AddBillboard(p[i].position, Vec2(size * 2.0f), 0.0f, softUv_, c);
    }
}

void SceneDraw::DrawSprite(const SpriteRenderer& sprite) {
    const Transform& t = sprite.transform();
    const Vec3 scale = t.lossyScale();
    const Vec3 halfRight = t.right() * (sprite.size.x * scale.x * 0.5f);
    const Vec3 halfUp = t.up() * (sprite.size.y * scale.y * 0.5f);
    const Vec3 centre = t.position();
    if (!Sees(centre, std::sqrt(glm::dot(halfRight, halfRight) + glm::dot(halfUp, halfUp)))) return;
    Vec4 uv = atlas_.Find(sprite.sprite).uv;
    if (sprite.flipX) std::swap(uv.x, uv.z);
    if (sprite.flipY) std::swap(uv.y, uv.w);
    list_->AddWorldQuad(centre, halfRight, halfUp, uv, sprite.color);
}

void SceneDraw::DrawLabel(const TextMeshLabel& label) {
    const Transform& t = label.transform();
    const float lineHeight = label.fontSize * ui::TextScale() * t.lossyScale().y;
    const Vec3 centre = t.position();
    // Glyphs are narrower than a line is high: half a line per letter reaches past either end.
    const float reach = std::abs(lineHeight) * (1.0f + 0.5f * static_cast<float>(label.text.size()));
    if (!Sees(centre, reach)) return;
    AddWorldText(*list_, label.text, centre, lineHeight, label.color);
}

} // namespace engine::render
