#include "engine/platform/web/WebPage.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

// JavaScript bodies below: kept as written.
// clang-format off
// Calls the exported tb_web_page_leaving on pagehide (the html5 library has no callback for it).
EM_JS(void, tb_page_listen_leaving, (int on), {
    if (!Module.tbLeaving) Module.tbLeaving = function () { Module["_tb_web_page_leaving"](); };
    if (on) window.addEventListener("pagehide", Module.tbLeaving);
    else window.removeEventListener("pagehide", Module.tbLeaving);
});

// Hears the way back from the page's own history entry (popstate), and says whether the current
// entry is one (a reload keeps it).
EM_JS(int, tb_page_listen_back, (int on), {
    if (!Module.tbBack) Module.tbBack = function () { Module["_tb_web_page_back"](); };
    if (on) window.addEventListener("popstate", Module.tbBack);
    else window.removeEventListener("popstate", Module.tbBack);
    return history.state && history.state.tetherblade === "back" ? 1 : 0;
});

// Hears the phone turned sideways or upright (the page's "turn your phone" rule) and says whether
// it is sideways now.
EM_JS(int, tb_page_listen_turn, (int on), {
    if (!Module.tbSideways) {
        Module.tbSideways = window.matchMedia("(orientation: landscape) and (hover: none) and (pointer: coarse)");
        Module.tbTurned = function () { Module["_tb_web_page_turned"](Module.tbSideways.matches ? 1 : 0); };
    }
    if (on) Module.tbSideways.addEventListener("change", Module.tbTurned);
    else Module.tbSideways.removeEventListener("change", Module.tbTurned);
    return Module.tbSideways.matches ? 1 : 0;
});

// Keeps *flag at the system's reduced-motion preference (1: reduce) from now on: the frame reads
// the flag instead of asking the page each frame.
EM_JS(void, tb_page_watch_reduced_motion, (int* flag), {
    var query = window.matchMedia("(prefers-reduced-motion: reduce)");
    var update = function () { HEAP32[flag >> 2] = query.matches ? 1 : 0; };
    update();
    query.addEventListener("change", update);
});

EM_JS(void, tb_page_start_screen, (int shown), {
    Module.tbStartScreen = !!shown;
    if (window.tbUpdateFullscreen) window.tbUpdateFullscreen();
});

// Puts the page's own entry on top of the history: the same address, marked in its state.
EM_JS(void, tb_page_push_back_entry, (), {
    try { history.pushState({ tetherblade: "back" }, ""); } catch (e) {}
});

// Holds a screen wake lock while wanted; a request still on its way when the wish ends is released
// as it arrives.
EM_JS(void, tb_page_keep_awake, (int on), {
    Module.tbAwakeWanted = !!on;
    if (!navigator.wakeLock) return;
    if (!on) {
        if (Module.tbAwakeLock) Module.tbAwakeLock.release().catch(function () {});
        Module.tbAwakeLock = null;
        return;
    }
    if (Module.tbAwakeLock || Module.tbAwakeAsked || document.hidden) return;
    Module.tbAwakeAsked = true;
    navigator.wakeLock.request("screen").then(function (lock) {
        Module.tbAwakeAsked = false;
        if (!Module.tbAwakeWanted) { lock.release().catch(function () {}); return; }
        Module.tbAwakeLock = lock;
        lock.addEventListener("release", function () { if (Module.tbAwakeLock === lock) Module.tbAwakeLock = null; });
    }).catch(function () { Module.tbAwakeAsked = false; });
});
// clang-format on

namespace engine::web {
namespace {

WebPage* g_page = nullptr; // the page whose handlers are installed

void Run(const std::function<void()>& handler) {
    if (handler) handler();
}

void Run(const std::function<void(bool)>& handler, bool value) {
    if (handler) handler(value);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    auto& page = *static_cast<WebPage*>(user);
    Run(e->hidden ? page.handlers.hidden : page.handlers.shown);
    return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void* user) {
    Run(static_cast<WebPage*>(user)->handlers.contextLost);
    return EM_TRUE; // taken: without it the browser never restores the context
}

EM_BOOL OnContextRestored(int, const void*, void* user) {
    Run(static_cast<WebPage*>(user)->handlers.contextRestored);
    return EM_TRUE;
}

// Returns whether the page stands on its own history entry (a reload keeps it).
bool SetCallbacks(WebPage* page) {
    const bool on = page != nullptr;
    emscripten_set_visibilitychange_callback(page, EM_FALSE, on ? OnVisibility : nullptr);
    emscripten_set_webglcontextlost_callback("#canvas", page, EM_FALSE, on ? OnContextLost : nullptr);
    emscripten_set_webglcontextrestored_callback("#canvas", page, EM_FALSE, on ? OnContextRestored : nullptr);
    tb_page_listen_leaving(on ? 1 : 0);
    const bool onOwnEntry = tb_page_listen_back(on ? 1 : 0) != 0;
    const bool sideways = tb_page_listen_turn(on ? 1 : 0) != 0;
    g_page = page;
    if (page && sideways) Run(page->handlers.turned, true);
    return onOwnEntry;
}

} // namespace

WebPage::~WebPage() {
    if (installed_) {
        tb_page_keep_awake(0);
        SetCallbacks(nullptr);
    }
}

void WebPage::Install(Handlers h) {
    handlers = std::move(h);
    guarded_ = SetCallbacks(this);
    installed_ = true;
}

void WebPage::KeepAwake(bool on) {
    tb_page_keep_awake(on ? 1 : 0);
}

void WebPage::StartScreen(bool shown) {
    if (shown == startScreen_) return;
    startScreen_ = shown;
    tb_page_start_screen(shown ? 1 : 0);
}

bool WebPage::PrefersReducedMotion() {
    static int reduce = -1;
    if (reduce < 0) tb_page_watch_reduced_motion(&reduce);
    return reduce == 1;
}

void WebPage::WantBack(bool wanted) {
    if (!wanted || guarded_) return;
    tb_page_push_back_entry();
    guarded_ = true;
}

} // namespace engine::web

extern "C" EMSCRIPTEN_KEEPALIVE void tb_web_page_leaving() {
    if (engine::web::g_page) engine::web::Run(engine::web::g_page->handlers.leaving);
}

extern "C" EMSCRIPTEN_KEEPALIVE void tb_web_page_back() {
    if (!engine::web::g_page) return;
    engine::web::g_page->BackTaken();
    engine::web::Run(engine::web::g_page->handlers.back);
}

extern "C" EMSCRIPTEN_KEEPALIVE void tb_web_page_turned(int sideways) {
    if (engine::web::g_page) engine::web::Run(engine::web::g_page->handlers.turned, sideways != 0);
}
