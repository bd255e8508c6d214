// The web program: the game on the page's canvas. main() sets the platform up (log to the browser
// console, the localStorage store, OpenAL through the browser's audio, vibration, the WebGL2
// canvas and the renderer), loads the first scene and hands the frame to the browser's animation
// loop; each frame applies the page's events, advances the clock by the measured frame time, runs
// every scene and draws. The page's address may choose the first scene, a seed, developer mode and
// a timer-driven frame rate instead of the display's (for headless browsers, whose animation frames
// come only when they paint): tetherblade.html?scene=NAME&seed=N&dev&fps=N
#include <emscripten/emscripten.h>

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/openal/OpenAlDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebConsole.h"
#include "engine/platform/web/WebVibration.h"
#include "engine/render/SceneDraw.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/SceneLoading.h"
#include "engine/store/web/LocalStorageStore.h"
#include "engine/ui/UiHooks.h"

// JavaScript bodies below: kept as written.
// clang-format off
// The page's loading line: hidden once the first frame is drawn, or showing what went wrong.
EM_JS(void, tb_page_status, (const char* text), {
    var status = document.getElementById("status");
    if (!status) return;
    var message = UTF8ToString(text);
    status.textContent = message;
    status.style.display = message.length ? "block" : "none";
});

// The value of one parameter of the page's address (?name=value); -1 when absent, else its length
// in bytes (written to out when it fits).
EM_JS(int, tb_page_parameter, (const char* name, char* out, int capacity), {
    try {
        var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
        if (value === null) return -1;
        var length = lengthBytesUTF8(value);
        if (length < capacity) stringToUTF8(value, out, capacity);
        return length;
    } catch (e) {
        return -1;
    }
});
// clang-format on

namespace {

using namespace engine;

bool PageParameter(const char* name, std::string& value) {
    char text[128];
    const int length = tb_page_parameter(name, text, sizeof text);
    if (length < 0 || length >= static_cast<int>(sizeof text)) return false;
    value.assign(text, static_cast<size_t>(length));
    return true;
}

// Everything one page's game owns; made once and kept for the life of the page.
struct WebGame {
    web::WebConsoleSink console;
    std::unique_ptr<web::LocalStorageStore> store;
    web::WebVibration vibration;
    web::WebCanvas canvas;
    gl::GlRenderer renderer;
    render::Atlas atlas;
    render::Font font;
    render::SceneDraw draw{atlas, font};
    render::DrawList list;
    double lastMs = 0.0;
    bool firstDrawn = false;
};

void Fail(const std::string& message) {
    Log::Warn(message);
    tb_page_status(message.c_str());
    emscripten_cancel_main_loop();
}

void Frame(void* user) {
    WebGame& game = *static_cast<WebGame*>(user);
    Input::BeginFrame();
    game.canvas.PumpEvents();
    const double nowMs = emscripten_get_now();
    Time::BeginFrame((nowMs - game.lastMs) / 1000.0);
    game.lastMs = nowMs;
    SceneManager::Frame();
    if (SceneManager::failed()) {
        Fail(SceneManager::error());
        return;
    }
    const int w = game.canvas.drawableWidth(), h = game.canvas.drawableHeight();
    game.draw.Build(SceneManager::scenes(), Vec2(static_cast<float>(w), static_cast<float>(h)), game.list);
    game.renderer.Render(game.list, game.atlas, w, h);
    if (!game.firstDrawn) {
        game.firstDrawn = true;
        tb_page_status("");
    }
}

} // namespace

int main() {
    // Lives as long as the page: the browser calls Frame after main returns.
    static WebGame* game = new WebGame();
    Log::AddSink(&game->console);

    std::string scene = "boot", seedText;
    PageParameter("scene", scene);
    std::string devText;
    Platform::SetKind(PlatformKind::Web);
    Platform::SetDeveloperMode(PageParameter("dev", devText));
    uint64_t seed = 0;
    if (PageParameter("seed", seedText) &&
        std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed).ec == std::errc())
        Random::Seed(seed);
    else
        Random::Seed(static_cast<uint64_t>(emscripten_get_now() * 1000.0) ^
                     static_cast<uint64_t>(emscripten_random() * 4294967296.0));
    Time::Reset();
    Input::Reset();

    game->store = std::make_unique<web::LocalStorageStore>();
    SetStore(game->store.get());

    std::string error;
    if (!game->canvas.Open(error)) {
        Fail("tetherblade: " + error);
        return 1;
    }
    Log::Engine("WebGL " + game->canvas.glDescription());
    if (!game->renderer.Init(gl::ShaderDialect::Es300, error)) {
        Fail("tetherblade: renderer: " + error);
        return 1;
    }
    const std::string root = "."; // the preloaded files live under /assets, the working directory is /
    SceneManager::SetAssetRoot(root);
    game->atlas.SetSpriteDirectory(root + "/assets/sprites");
    game->font.Load(root + "/assets/fonts/DejaVuSans-Bold.ttf", game->atlas);

    // Sound and vibration before the first scene, whose creation may already play or buzz. The
    // browser starts the audio on the first touch.
    if (auto device = CreateOpenAlDevice()) SetAudioOutput(std::move(device));
    Haptics::SetBackend(&game->vibration);
    ui::InstallInputHooks();

    if (!SceneManager::Load(scene, error)) {
        Fail(error);
        return 1;
    }
    game->lastMs = emscripten_get_now();
    std::string fpsText;
    int fps = 0;
    if (PageParameter("fps", fpsText)) std::from_chars(fpsText.data(), fpsText.data() + fpsText.size(), fps);
    emscripten_set_main_loop_arg(Frame, game, fps > 0 ? fps : 0, EM_FALSE);
    return 0;
}
