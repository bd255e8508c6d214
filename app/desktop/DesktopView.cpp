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

bool DesktopView::Open(int width, int height, bool vsync, const std::string& assetRoot, std::string& error) {
    sdl::WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = vsync;
    if (!window_.Open(options, error)) return false;
    Log::Engine("OpenGL " + window_.glDescription());
    if (!renderer_.Init(window_.isGles() ? gl::ShaderDialect::Es300 : gl::ShaderDialect::Desktop330, error)) {
        error = "renderer: " + error;
        return false;
    }
    atlas_.SetSpriteDirectory(assetRoot + "/assets/sprites");
    font_.Load(assetRoot + "/assets/fonts/DejaVuSans-Bold.ttf", atlas_);
    return true;
}

DrawTimes DesktopView::Draw() {
    DrawTimes times;
    const Clock::time_point buildStart = Clock::now();
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    const Vec2 viewport(static_cast<float>(w), static_cast<float>(h));
    draw_.Build(SceneManager::scenes(), viewport, list_);
    const Clock::time_point submitStart = Clock::now();
    times.calls = renderer_.Render(list_, atlas_, w, h);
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
