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

void SetCallbacks(WebPage* page) {
    const bool on = page != nullptr;
    emscripten_set_visibilitychange_callback(page, EM_FALSE, on ? OnVisibility : nullptr);
    emscripten_set_webglcontextlost_callback("#canvas", page, EM_FALSE, on ? OnContextLost : nullptr);
    emscripten_set_webglcontextrestored_callback("#canvas", page, EM_FALSE, on ? OnContextRestored : nullptr);
    tb_page_listen_leaving(on ? 1 : 0);
    g_page = page;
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
    SetCallbacks(this);
    installed_ = true;
}

void WebPage::KeepAwake(bool on) {
    tb_page_keep_awake(on ? 1 : 0);
}

} // namespace engine::web

extern "C" EMSCRIPTEN_KEEPALIVE void tb_web_page_leaving() {
    if (engine::web::g_page) engine::web::Run(engine::web::g_page->handlers.leaving);
}
