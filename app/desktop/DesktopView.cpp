/*
 * Draws the scenes into the window: each Draw rebuilds the list from SceneManager, picks a render
 * target to suit its content and submits it to GL. OpenWindow must succeed first, since it makes
 * the GL context and the quality ladder, and Show must hand over the ViewArt before Draw uses it.
 * The current quality level is an index into that ladder, read afresh for each frame.
 */
#include "app/desktop/DesktopView.h"

#include <algorithm>
#include <chrono>

#include "app/desktop/Screenshot.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoading.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

} // namespace

// The atlas and font are declared before packs, so they exist when it is given them. A font
// warning is stored instead of logged, since this may run before the session's logs are in place.
ViewArt::ViewArt(const std::string& assetRoot) : packs(font, atlas, assetRoot + "/assets/fonts") {
    atlas.SetSpriteDirectory(assetRoot + "/assets/sprites");
    font.Load(assetRoot + "/assets/fonts/DejaVuSans-Bold.ttf", atlas, &fontWarning);
}

bool DesktopView::OpenWindow(int width, int height, bool vsync, const std::string& iconPath,
                             std::string& error) {
    sdl::WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = vsync;
    if (!window_.Open(options, error)) return false;
    // The most samples a frame is drawn with at full quality.
    constexpr int kSamples = 4;
    // The ladder depends on the window's pixel ratio, so it can only be made once the window is
    // open. FrameQuality gets as many levels as the ladder has entries, which keeps its level a
    // valid index in drawQuality.
    ladder_ = QualityLadder(kSamples, window_.pixelRatio());
    quality_ = FrameQuality(static_cast<int>(ladder_.size()));
    int iconW = 0, iconH = 0;
    std::vector<uint8_t> icon;
    if (render::ReadRgbaImage(iconPath, iconW, iconH, icon)) window_.SetIcon(iconW, iconH, icon);
    // The boot screen needs only the UI's program; the world's are built once it is shown.
    const auto dialect = window_.isGles() ? gl::ShaderDialect::Es300 : gl::ShaderDialect::Desktop330;
    if (!renderer_.Init(dialect, error, true)) {
        error = "renderer: " + error;
        return false;
    }
    return true;
}

void DesktopView::LogGl() const {
    if (!window_.glDescription().empty()) Log::Machine("OpenGL " + window_.glDescription());
}

void DesktopView::Show(std::unique_ptr<ViewArt> art, bool viewer) {
    art_ = std::move(art);
    if (!art_->fontWarning.empty()) Log::Warn(art_->fontWarning);
    window_.Show(!viewer);
}

bool DesktopView::FinishRenderer(std::string& error) {
    if (renderer_.BuildWorldPrograms(error)) return true;
    error = "renderer: " + error;
    return false;
}

std::string DesktopView::rendererError() const {
    return renderer_.worldError().empty() ? std::string() : "renderer: " + renderer_.worldError();
}

DrawTimes DesktopView::Draw(std::string_view badge) {
    DrawTimes times;
    const Clock::time_point buildStart = Clock::now();
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    const Vec2 viewport(static_cast<float>(w), static_cast<float>(h));
    art_->packs.Update();
    art_->draw.Build(SceneManager::scenes(), viewport, list_);
    if (!badge.empty()) AddBadge(badge, viewport);
    // Build time ends here, with glyph packs, scene list and badge counted in it. Submit time
    // covers the calls to GL, which may carry out the work later.
    const Clock::time_point submitStart = Clock::now();
    // A frame of interface alone (the boot screen, a loading panel) has no edges that multisampling
    // would smooth: it goes straight into the window, and the multisampled buffers are made only
    // once the world is first drawn.
    uiOnly_ = renderer_.UiHidesWorld(list_, art_->atlas, w, h);
    const DrawQuality q = drawQuality();
    // The scale is relative to the ladder's first entry: if that has a pixel ratio of 2.0 and the
    // current one 1.5, the target is begun at 0.75. Render then takes its size from the target,
    // not from the window.
    target_.Begin(w, h, uiOnly_ ? 0 : q.samples, uiOnly_ ? 1.0 : q.pixelRatio / ladder_.front().pixelRatio);
    times.calls = renderer_.Render(list_, art_->atlas, target_.width(), target_.height());
    target_.End();
    times.build = SecondsBetween(buildStart, submitStart);
    times.submit = SecondsBetween(submitStart, Clock::now());
    return times;
}

void DesktopView::AddBadge(std::string_view text, Vec2 viewport) {
    // At a viewport height of 960 the text size is 24 and the pad 8; below 560 the size stays at
    // 14. The box starts one pad from the corner and the text one pad further in, with the font's
    // ascent added because glyphs are placed from the baseline.
    const float size = std::max(14.0f, viewport.y / 40.0f), pad = size / 3.0f;
    std::vector<render::GlyphQuad> glyphs;
    Vec2 extent;
    art_->font.Layout(text, size, glyphs, extent);
    const Vec2 origin(pad * 2.0f, pad * 2.0f + art_->font.ascent(size));
    list_.AddUiQuad(Vec2(pad, pad), Vec2(pad * 3.0f + extent.x, pad * 3.0f + art_->font.lineHeight(size)),
                    art_->atlas.white().uv, Color(0.75f, 0.08f, 0.08f, 0.85f));
    for (const render::GlyphQuad& g : glyphs)
        list_.AddUiQuad(origin + g.min, origin + g.max, g.uv, Color(1.0f, 1.0f, 1.0f, 1.0f));
}

// Must follow OpenWindow, which replaces quality_ and would drop a level fixed earlier. Any other
// setting, the empty one included, fixes nothing and leaves the quality adaptive.
void DesktopView::SetQuality(const std::string& setting) {
    if (setting == "full") quality_.Fix(0);
    if (setting == "low") quality_.Fix(quality_.levels() - 1);
    if (setting == "plain")
        for (size_t i = 0; i < ladder_.size(); ++i)
            if (ladder_[i].samples == 0) {
                // Stops at the first entry without multisampling, since later ones may also have
                // zero samples but a lower pixel ratio.
                quality_.Fix(static_cast<int>(i));
                break;
            }
}

// Call it after Draw and before Present: once buffers are swapped, the back buffer's contents are
// no longer defined. The picture has the window's drawable size, even when the frame was drawn at
// a reduced scale.
bool DesktopView::WriteScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    renderer_.ReadPixels(window_.drawableWidth(), window_.drawableHeight(), rgba);
    return WritePng(path, window_.drawableWidth(), window_.drawableHeight(), rgba);
}

} // namespace engine
