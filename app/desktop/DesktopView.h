// What the desktop shows: the SDL window with its GL context, the renderer, the sprite atlas and
// font, and the draw list built from the scenes each frame. Opens after the session's logs are in
// place (so the GL description reaches them) and before the first scene loads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/SceneDraw.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

struct DrawTimes {
    int calls = 0;       // GL draw calls of the frame
    double build = 0.0;  // seconds building the draw list
    double submit = 0.0; // seconds submitting it to GL
};

class DesktopView {
public:
    // false with a message when there is no display, no GL context or the renderer cannot start.
    bool Open(int width, int height, bool vsync, const std::string& assetRoot, std::string& error);

    // This frame's window events into the input (after the session's BeginFrame).
    void PumpEvents() { window_.PumpEvents(); }
    bool quitRequested() const { return window_.quitRequested(); }

    // Draws the scenes into the back buffer.
    DrawTimes Draw();
    void Present() { window_.Present(); }
    // The back buffer as a PNG file.
    bool WriteScreenshot(const std::string& path);
    size_t meshInstances() const { return list_.instances.size(); }

private:
    sdl::SdlWindow window_;
    gl::GlRenderer renderer_;
    render::Atlas atlas_;
    render::Font font_;
    render::SceneDraw draw_{atlas_, font_};
    render::DrawList list_;
};

} // namespace engine
