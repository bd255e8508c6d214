// The browser page's canvas ("#canvas"): a WebGL2 context with the renderer's GL functions loaded
// from it, the drawing buffer kept at the canvas's CSS size times the device pixel ratio (at most
// 2), and the page's touch, mouse, keyboard and window focus events turned into engine::Input and
// engine::Focus (the page's visibility comes through QueueFocus, from WebPage). A touchcancel (the
// system took the finger) cancels the pointer rather than releasing it. The first finger (or the left mouse
// button) is the primary pointer; other fingers are ignored. Events arrive between frames, so they are queued
// and applied by PumpEvents after Input::BeginFrame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::web {

class WebCanvas {
public:
    WebCanvas() = default;
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Creates the WebGL2 context, loads the GL functions and installs the event handlers.
    bool Open(std::string& error);

    // Matches the drawing buffer to the canvas's size on screen and applies the queued events
    // (call after Input::BeginFrame).
    void PumpEvents();

    // Device pixels per CSS pixel at most (adaptive quality: down to 1); the device's own ratio,
    // itself capped at 2, stays the limit. Takes effect at the next PumpEvents.
    void SetPixelRatioCap(double cap);
    // The device's pixel ratio as the canvas uses it at full quality (1 .. 2).
    static double FullPixelRatio();

    int drawableWidth() const { return drawW_; }
    int drawableHeight() const { return drawH_; }
    std::string glDescription() const { return glDescription_; }

    // Platform side of the event handlers (public for the C callbacks).
    enum class EventKind : uint8_t { Down, Move, Up, Cancel, MouseDown, MouseUp, Key, Focus };
    struct QueuedEvent {
        EventKind kind;
        float x = 0.0f, y = 0.0f; // CSS pixels inside the canvas
        int button = 0;           // engine mouse button; for Focus: 1 gained, 0 lost
        char key[12] = {};        // engine key name
    };
    void Queue(const QueuedEvent& e) { queue_.push_back(e); }
    void QueueFocus(bool focused);
    long primaryFinger = -1;
    bool mouseDown = false;

private:
    void RefreshSize();

    intptr_t context_ = 0;
    int drawW_ = 0, drawH_ = 0;
    double ratioCap_ = 2.0;
    bool watchingSize_ = false; // the page tells of size changes; otherwise each frame asks
    double cssW_ = 1.0, cssH_ = 1.0;
    std::vector<QueuedEvent> queue_;
    std::string glDescription_;
};

} // namespace engine::web
