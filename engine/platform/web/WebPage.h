// The page's life around the game: hidden and shown again (visibilitychange: a switched tab, a
// locked phone, another app), left (pagehide: the last moment a phone's browser promises before it
// may discard the page), the WebGL context lost and restored (a phone reclaiming the GPU), and the
// screen kept awake while the game wants it (Screen Wake Lock; a browser without it, or one that
// refuses, lets the screen sleep as usual), and the phone's back gesture: while the game has a use
// for back, the page keeps one history entry of its own on top, and going back from it (the
// gesture, the browser's back button) comes to the game instead of leaving the page. It also hears
// a phone turned sideways (the page shows its "turn your phone" screen then), reads the system's
// reduced-motion preference and tells the page when the game is on its start screen. The entry
// point says what each event means for its frame loop; handlers run between frames, never inside
// one.
#pragma once

#include <functional>

namespace engine::web {

class WebPage {
public:
    struct Handlers {
        std::function<void()> hidden, shown, leaving, contextLost, contextRestored, back;
        std::function<void(bool)> turned; // true: held sideways (the page covers the game)
    };

    WebPage() = default;
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // Installs the page's handlers for the canvas "#canvas" and the document.
    void Install(Handlers handlers);

    // Asks for the screen to stay on (true) or lets it sleep (false); called again after the page
    // is shown, since a browser drops the lock of a hidden page.
    void KeepAwake(bool on);

    // Whether the game has a use for back now (after each frame). While it has, a history entry
    // of the page's own is kept on top; one left from before stays until it is gone back from
    // (that back then reaches the game, which does nothing with it), so back never skips a step.
    void WantBack(bool wanted);
    void BackTaken() { guarded_ = false; }

    // The page's fullscreen button follows the game's start screen.
    void StartScreen(bool shown);
    // The system asks for less motion (prefers-reduced-motion), as of now.
    static bool PrefersReducedMotion();

    // Platform side (public for the C callbacks).
    Handlers handlers;

private:
    bool installed_ = false;
    bool guarded_ = false; // the page's own history entry is on top
    bool startScreen_ = false;
};

} // namespace engine::web
