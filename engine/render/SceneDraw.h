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

private:
    Atlas& atlas_;
    Font& font_;
    std::vector<GlyphQuad> glyphs_;
};

// Perspective camera looking from eye to target (the test picture and scenes without a camera).
CameraParams MakeCamera(const Vec3& eye, const Vec3& target, float fovDegrees, float aspect, float nearPlane,
                        float farPlane);

} // namespace engine::render
