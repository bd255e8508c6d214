// Turns the loaded scenes into a frame's DrawList: the main camera and the level's sky and fog,
// every renderer the scenes author (meshes, stick figures posed by their animators, the road
// under a path), ropes and line renderers as ribbons, particles, sprites and world labels as
// atlas quads, and every screen canvas as UI quads in tree order. Each drawable component type
// has its routine in a draw table; what lies beyond the fog, behind the camera or outside the
// view is left out before any work goes into it. CPU only: no GL here, so the cost of building a
// frame can be measured alone.
#pragma once

#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawTable.h"
#include "engine/render/Font.h"
#include "engine/render/View.h"
#include "engine/scene/Forward.h"
#include "engine/ui/UiSystem.h"

namespace engine {
class Camera;
class LineRenderer;
class Material;
class MeshRenderer;
class ParticleSystem;
class Renderer;
class RoadRenderer;
class Rope;
class SpriteRenderer;
class StickFigureRenderer;
class TextMeshLabel;
namespace ui {
class Canvas;
class Image;
class Text;
} // namespace ui
} // namespace engine

namespace engine::render {

class SceneDraw {
public:
    SceneDraw(Atlas& atlas, Font& font);

    // Clears list and fills it for the scenes (later scenes draw above earlier ones' UI) on a
    // framebuffer of the given size in pixels.
    void Build(const std::vector<Scene*>& scenes, Vec2 viewport, DrawList& list);

    // Text in UI pixels: the box min..max, size in pixels, alignment 0..1 in x and y.
    void AddUiText(DrawList& list, std::string_view text, Vec2 boxMin, Vec2 boxMax, float pixelSize,
                   Vec2 align, const Color& color);
    // Text facing the camera at a world point, height in world units of one line.
    void AddWorldText(DrawList& list, std::string_view text, const Vec3& centre, float lineHeight,
                      const Color& color);

    // Counters of the last Build (for the stats line and the benchmark): objects walked, and the
    // renderers left out as out of sight.
    int objectsVisited() const { return objectsVisited_; }
    int renderersCulled() const { return renderersCulled_; }

private:
    // How a renderer's materials and block shade it this frame.
    struct Look {
        ShadeParams shade;
        ToonColors colors;
    };
    struct CachedLook {
        const Material* material = nullptr;
        Look look;
    };

    // A table entry: the routine for a T, going on with the object unless it answers false.
    template <class T, auto Draw> static bool Entry(SceneDraw& self, const Component& c) {
        if constexpr (std::is_same_v<decltype((self.*Draw)(static_cast<const T&>(c))), bool>) {
            return (self.*Draw)(static_cast<const T&>(c));
        } else {
            (self.*Draw)(static_cast<const T&>(c));
            return true;
        }
    }
    template <class T, auto Draw> void Register() { table_.Add(T::StaticType(), &Entry<T, Draw>); }

    // The scene walk (SceneDraw.cpp).
    void SetupCamera(Scene& scene, const Camera* camera, Vec2 viewport);
    void WalkObject(Object& object);
    bool Sees(const Vec3& centre, float radius);
    const Look& LookOf(const Renderer& renderer);

    // World content (SceneDrawWorld.cpp).
    void DrawMesh(const MeshRenderer& renderer);
    void DrawStickFigure(const StickFigureRenderer& renderer);
    void DrawRoad(const RoadRenderer& renderer);
    void DrawRope(const Rope& rope);
    void DrawLine(const LineRenderer& line);
    void DrawParticles(const ParticleSystem& system);
    void DrawSprite(const SpriteRenderer& sprite);
    void DrawLabel(const TextMeshLabel& label);

    // Canvases (SceneDrawUi.cpp).
    bool CollectCanvas(const ui::Canvas& canvas);
    void DrawWorldCanvas(const ui::Canvas& canvas);
    void DrawWorldCanvasObject(Object& object, const ui::ScreenRect& parent, const Vec3& origin,
                               const Vec3& right, const Vec3& down, float alpha);
    void DrawUi(Scene& scene);
    void DrawImage(const ui::Image& image, const ui::ScreenRect& rect, float alpha, float scale);
    void DrawText(const ui::Text& text, const ui::ScreenRect& rect, float alpha, float scale);

    Atlas& atlas_;
    Font& font_;
    DrawTable<SceneDraw> table_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<ui::UiDrawItem> uiItems_;
    std::vector<const ui::Canvas*> worldCanvases_;
    std::vector<Vec3> linePoints_;
    std::vector<CachedLook> looks_; // this frame's looks of renderers without a property block
    Look blockLook_;
    DrawList* list_ = nullptr;
    ViewVolume view_;
    Vec4 softUv_{0.0f};
    int objectsVisited_ = 0;
    int renderersCulled_ = 0;
};

} // namespace engine::render
