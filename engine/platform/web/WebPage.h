// The page's life around the game: hidden and shown again (visibilitychange: a switched tab, a
// locked phone, another app), left (pagehide: the last moment a phone's browser promises before it
// may discard the page), the WebGL context lost and restored (a phone reclaiming the GPU), and the
// screen kept awake while the game wants it (Screen Wake Lock; a browser without it, or one that
// refuses, lets the screen sleep as usual). The entry point says what each event means for its
// frame loop; handlers run between frames, never inside one.
#pragma once

#include <functional>

namespace engine::web {

class WebPage {
public:
    struct Handlers {
        std::function<void()> hidden, shown, leaving, contextLost, contextRestored;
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

    // Platform side (public for the C callbacks).
    Handlers handlers;

private:
    bool installed_ = false;
};

} // namespace engine::web
