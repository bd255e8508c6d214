// Drawing canvases: screen canvases through the UI system's draw list (images with their fills
// and nine slices, text with a soft shadow under light letters), world canvases as quads that face
// the camera, and text laid out from the font in UI pixels or in the world.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/render/SceneDraw.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextScale.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/View.h"

namespace engine::render {
namespace {

// The eight directions a text's outline is stamped in around its letters.
constexpr Vec2 kOutlineDirections[] = {{1.0f, 0.0f},      {-1.0f, 0.0f},     {0.0f, 1.0f},
                                       {0.0f, -1.0f},     {0.707f, 0.707f},  {-0.707f, 0.707f},
                                       {0.707f, -0.707f}, {-0.707f, -0.707f}};

constexpr float kPi = 3.14159265358979f;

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

bool SceneDraw::CollectCanvas(const ui::Canvas& canvas) {
    // Screen canvases go through the UI system's draw list; world ones are drawn after the walk
    // when they can be seen. Either way their children are not walked as world objects.
    if (canvas.mode != ui::CanvasMode::World) return false;
    const Transform& t = canvas.transform();
    const ui::ScreenRect rect = canvas.rect();
    const float radius =
        0.5f * std::abs(t.lossyScale().x) * std::sqrt(rect.width * rect.width + rect.height * rect.height);
    if (Sees(t.position(), radius)) worldCanvases_.push_back(&canvas);
    return false;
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
            const float px = text.fontSize * ui::TextScale();
            font_.Layout(text.text, px, glyphs_, size);
            const Vec2 align = AlignmentOf(text.alignment);
            const Vec2 o(rect.x + (rect.width - size.x) * align.x,
                         rect.y + (rect.height - size.y) * align.y + font_.ascent(px));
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
    // Text wider than its box shrinks to fit rather than spilling over its neighbours; large text
    // grows as far as its box has room, and never below its normal size.
    const float normal = text.fontSize * scale;
    const float scaled = normal * ui::TextScale();
    const bool large = scaled > normal;
    const float px = font_.FitSize(text.text, scaled, large ? normal : 0.0f, {r.width, r.height}, large);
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
    // Every text carries an outline of the opposite brightness, so it reads over any theme's sky,
    // road or panel; light text also casts a soft drop shadow. All of it is the same UI batch.
    const bool light = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b > 0.6f;
    if (light) {
        const Vec2 drop(pixelSize * 0.05f, pixelSize * 0.08f);
        const Color shadow{0.0f, 0.0f, 0.0f, color.a * 0.3f};
        for (const GlyphQuad& g : glyphs_)
            list.AddUiQuad(origin + drop + g.min, origin + drop + g.max, g.uv, shadow);
    }
    const Color edge =
        light ? Color{0.06f, 0.08f, 0.14f, color.a * 0.7f} : Color{1.0f, 1.0f, 1.0f, color.a * 0.55f};
    const float r = std::max(1.0f, pixelSize * 0.045f);
    for (const Vec2& dir : kOutlineDirections) {
        const Vec2 d = dir * r;
        for (const GlyphQuad& g : glyphs_)
            list.AddUiQuad(origin + d + g.min, origin + d + g.max, g.uv, edge);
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
    // A dark outline (a light one round dark text) first, drawn before the letters at the same depth.
    const bool light = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b > 0.45f;
    const Color edge =
        light ? Color{0.05f, 0.06f, 0.1f, color.a * 0.75f} : Color{1.0f, 1.0f, 1.0f, color.a * 0.6f};
    const float r = px * 0.05f;
    for (int pass = 0; pass <= static_cast<int>(std::size(kOutlineDirections)); ++pass) {
        const bool letters = pass == static_cast<int>(std::size(kOutlineDirections));
        const Vec2 d = letters ? Vec2(0.0f) : kOutlineDirections[pass] * r;
        for (const GlyphQuad& g : glyphs_) {
            Vec2 mn = origin + d + g.min, mx = origin + d + g.max;
            Vec2 c = (mn + mx) * 0.5f, h = (mx - mn) * 0.5f;
            // Glyph y grows downwards; world up is the other way.
            list.AddWorldQuad(centre + right * c.x - up * c.y, right * h.x, up * h.y, g.uv,
                              letters ? color : edge);
        }
    }
}

} // namespace engine::render
