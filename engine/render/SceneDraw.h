// Turns the loaded scenes into a frame's DrawList: the active camera and the level's sky and fog,
// every visible mesh renderer (stick figures posed by their animators), ropes and line renderers
// as ribbons, particles, sprites and world labels as atlas quads, and every screen canvas as UI
// quads in tree order. CPU only: no GL here, so the cost of building a frame can be measured alone.
#pragma once

#include <vector>

#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/scene/Forward.h"
#include "engine/ui/UiSystem.h"

namespace engine {
class Camera;
class Material;
class MeshRenderer;
class PathSpline;
class ParticleSystem;
namespace ui {
class Canvas;
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace engine::render {

class SceneDraw {
public:
    SceneDraw(Atlas& atlas, Font& font) : atlas_(atlas), font_(font) {}

    // Clears list and fills it for the scenes (later scenes draw above earlier ones' UI) on a
    // framebuffer of the given size in pixels.
    void Build(const std::vector<Scene*>& scenes, Vec2 viewport, DrawList& list);

    // A picture of every mesh kind, a rope and a label, for a build without any scene content.
    void BuildTestPicture(Vec2 viewport, float time, DrawList& list);

    // Text in UI pixels: the box min..max, size in pixels, alignment 0..1 in x and y.
    void AddUiText(DrawList& list, std::string_view text, Vec2 boxMin, Vec2 boxMax, float pixelSize,
                   Vec2 align, const Color& color);
    // Text facing the camera at a world point, height in world units of one line.
    void AddWorldText(DrawList& list, std::string_view text, const Vec3& centre, float lineHeight,
                      const Color& color);

    // Counters of the last Build (for the stats line and the benchmark).
    int objectsVisited() const { return objectsVisited_; }

private:
    void WalkObject(Object& object);
    void DrawMesh(const MeshRenderer& renderer);
    void DrawStickFigure(const Object& object, const Vec3& size, const Mat4& world, const ToonColors& colors,
                         const ShadeParams& shade);
    void DrawPath(const PathSpline& path);
    void DrawParticles(const ParticleSystem& system);
    void DrawWorldCanvas(const ui::Canvas& canvas);
    void DrawWorldCanvasObject(Object& object, const ui::ScreenRect& parent, const Vec3& origin,
                               const Vec3& right, const Vec3& down, float alpha);
    void DrawUi(Scene& scene);
    void DrawImage(const ui::Image& image, const ui::ScreenRect& rect, float alpha, float scale);
    void DrawText(const ui::Text& text, const ui::ScreenRect& rect, float alpha, float scale);
    void SetupCamera(Scene& scene, Vec2 viewport);

    Atlas& atlas_;
    Font& font_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<ui::UiDrawItem> uiItems_;
    std::vector<const ui::Canvas*> worldCanvases_;
    DrawList* list_ = nullptr;
    const Camera* camera_ = nullptr;
    const Material* groundMaterial_ = nullptr;
    int objectsVisited_ = 0;
};

// Perspective camera looking from eye to target (the test picture and scenes without a camera).
CameraParams MakeCamera(const Vec3& eye, const Vec3& target, float fovDegrees, float aspect, float nearPlane,
                        float farPlane);

} // namespace engine::render
