#include "app/desktop/DesktopView.h"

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

ViewArt::ViewArt(const std::string& assetRoot) : packs(font, atlas, assetRoot + "/assets/fonts") {
    atlas.ReserveRows(render::Atlas::kSize, render::Atlas::kSize / 2);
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

void DesktopView::Show(std::unique_ptr<ViewArt> art) {
    art_ = std::move(art);
    if (!art_->fontWarning.empty()) Log::Warn(art_->fontWarning);
    window_.Show();
}

bool DesktopView::FinishRenderer(std::string& error) {
    if (renderer_.BuildWorldPrograms(error)) return true;
    error = "renderer: " + error;
    return false;
}

std::string DesktopView::rendererError() const {
    return renderer_.worldError().empty() ? std::string() : "renderer: " + renderer_.worldError();
}

DrawTimes DesktopView::Draw() {
    DrawTimes times;
    const Clock::time_point buildStart = Clock::now();
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    const Vec2 viewport(static_cast<float>(w), static_cast<float>(h));
    art_->packs.Update();
    art_->draw.Build(SceneManager::scenes(), viewport, list_);
    const Clock::time_point submitStart = Clock::now();
    times.calls = renderer_.Render(list_, art_->atlas, w, h);
    times.build = SecondsBetween(buildStart, submitStart);
    times.submit = SecondsBetween(submitStart, Clock::now());
    return times;
}

bool DesktopView::WriteScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    renderer_.ReadPixels(window_.drawableWidth(), window_.drawableHeight(), rgba);
    return WritePng(path, window_.drawableWidth(), window_.drawableHeight(), rgba);
}

} // namespace engine
