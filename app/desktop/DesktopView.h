// What the desktop shows: the SDL window with its GL context, the renderer, the sprite atlas and
// font, and the draw list built from the scenes each frame. Opening comes in halves so that the
// session can be set up on another thread meanwhile: StartVideo and OpenWindow touch nothing of
// the engine but GL (no log, no input); once the session's logs are in place, LogGl logs the GL
// description and Show hands the window's size to the input and puts the window on screen, all
// before the first scene loads. The atlas with its built-in shapes and the font (ViewArt) needs
// neither and may be made on any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/FrameQuality.h"
#include "engine/platform/QualityLadder.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphPacks.h"
#include "engine/render/SceneDraw.h"
#include "engine/render/gl/FrameTarget.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

struct DrawTimes {
    int calls = 0;       // GL draw calls of the frame
    double build = 0.0;  // seconds building the draw list
    double submit = 0.0; // seconds submitting it to GL
};

// The atlas (its built-in shapes drawn, sprites read from assetRoot's sprites on demand), the font
// that bakes into it and the scene walk that draws with both.
struct ViewArt {
    explicit ViewArt(const std::string& assetRoot);
    render::Atlas atlas{render::Atlas::kSize}; // the whole texture's rows reserved: they never move
    render::Font font;
    render::SceneDraw draw{atlas, font};
    render::GlyphPacks packs; // the chosen language's letters beyond the shipped ones
    std::string fontWarning;  // logged when the view is shown, after the GL description
};

class DesktopView {
public:
    // false with a message when there is no display, no GL context or the renderer cannot start.
    // The window stays hidden until Show.
    // iconPath: a PNG for the window's icon (the game's logo); a missing one leaves SDL's default.
    bool OpenWindow(int width, int height, bool vsync, const std::string& iconPath, std::string& error);
    // The first step of OpenWindow alone: SDL's video, the display's connection.
    bool StartVideo(std::string& error) { return window_.StartVideo(error); }
    // The GL description to the log, when a context was made (whether or not the renderer started).
    void LogGl() const;
    // A viewer's window (a replay) keeps its size and events from the game.
    void Show(std::unique_ptr<ViewArt> art, bool viewer = false);

    // This frame's window events into the input (after the session's BeginFrame).
    void PumpEvents() { window_.PumpEvents(); }
    // A viewer's frame: the names of the keys pressed are appended to keys, nothing reaches the game.
    void PumpViewerEvents(std::vector<std::string>& keys) { window_.PumpViewerEvents(keys); }
    bool quitRequested() const { return window_.quitRequested(); }
    void Quit() { window_.RequestQuit(); }

    // Draws the scenes into the back buffer, with badge (if any) in a box at the top left over them.
    DrawTimes Draw(std::string_view badge = {});
    // Adaptive quality (engine::FrameQuality on engine::QualityLadder): multisampling, then the
    // pixels per window point, stepped by the measured frame times. A setting fixes it: "full"
    // the best, "low" the cheapest, "plain" no multisampling at the full pixel ratio (what a
    // screenshot is drawn with unless told otherwise: the same on every GPU).
    void SetQuality(const std::string& setting);
    // One presented frame's measured time; true when the drawing quality changed with it. A frame
    // of interface alone says nothing of what the world costs and is left out.
    bool AddFrameTime(double seconds) { return !uiOnly_ && quality_.AddFrame(seconds); }
    DrawQuality drawQuality() const { return ladder_[static_cast<size_t>(quality_.level())]; }
    // The renderer's programs the first frame did not need, built after it is on screen.
    bool FinishRenderer(std::string& error);
    // Why the renderer cannot draw the world (empty while it can).
    std::string rendererError() const;
    void Present() { window_.Present(); }
    // The back buffer as a PNG file.
    bool WriteScreenshot(const std::string& path);
    size_t meshInstances() const { return list_.instances.size(); }

private:
    void AddBadge(std::string_view text, Vec2 viewport);

    sdl::SdlWindow window_;
    gl::GlRenderer renderer_;
    gl::FrameTarget target_;
    std::vector<DrawQuality> ladder_{DrawQuality{}};
    FrameQuality quality_{1};
    std::unique_ptr<ViewArt> art_;
    render::DrawList list_;
    bool uiOnly_ = false; // the last frame drawn was interface alone (straight into the window)
};

} // namespace engine
