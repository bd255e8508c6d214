// The web program: a session (app/session/Session.h) on the page's canvas. main() gives the
// session the web platform (log to the browser console, the localStorage store, OpenAL through the
// browser's audio, vibration), opens the WebGL2 canvas and the renderer, starts the first scene and
// hands the frame to the browser's animation loop; each frame the page's events go into the input,
// the session steps on the measured frame time and the scenes are drawn. The page's address maps
// onto the command line's options (?scene=NAME&seed=N&dev as --scene, --seed, --dev) and may ask
// for a timer-driven frame rate instead of the display's (for headless browsers, whose animation
// frames come only when they paint), and fix the drawing quality, which otherwise adapts to the
// measured frame times (engine/platform/FrameQuality.h):
// tetherblade.html?scene=NAME&seed=N&dev&fps=N&quality=full|low&record&trace&telemetry=URL
//
// A collector named by the address (?telemetry=URL: the operator's consent for this page, as
// --telemetry is; ?telemetry-ask=URL: the player is asked; either on this machine or the page's
// host only) or by the build (TB_TELEMETRY_URL: the player is asked) gets the page's play data
// (app/web/WebTelemetry.h).
//
// Every session is recorded (app/web/WebRecordings.h): the last two minutes, or with ?record the
// whole session; ?trace writes the run's trace to /trace.jsonl in the page's memory, where
// tb_trace_text() reads it (the browser tests compare it with a native replay's).
//
// The page's life: a hidden page pauses the game as focus loss does (one more frame runs at once so
// the pause takes effect and shows) and stops the frame loop until the page is visible again;
// leaving the page saves what the frame outputs hold; a lost WebGL context pauses the same way
// and, once restored, the renderer makes its GL objects again and the loop goes on. The screen is
// kept awake while the game runs unpaused on a visible page. The phone's back gesture reaches the
// game as Escape while the game has a use for it (engine::Platform::backWanted). A phone turned
// sideways pauses the game as a hidden page does, behind the page's "turn your phone" screen; the
// system's reduced-motion preference is handed to the game each frame.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <vector>

#include "app/session/Options.h"
#include "app/session/Session.h"
#include "app/web/WebRecordings.h"
#include "app/web/WebTelemetry.h"
#include "engine/audio/openal/OpenAlDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/locale/Locale.h"
#include "engine/platform/FrameQuality.h"
#include "engine/platform/Platform.h"
#include "engine/platform/web/WebCanvas.h"
#include "engine/platform/web/WebConsole.h"
#include "engine/platform/web/WebFetch.h"
#include "engine/platform/web/WebLanguages.h"
#include "engine/platform/web/WebPage.h"
#include "engine/platform/web/WebVibration.h"
#include "engine/render/GlyphPacks.h"
#include "engine/render/SceneDraw.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/FrameOutputs.h"
#include "engine/scene/SceneLoading.h"
#include "engine/store/web/LocalStorageStore.h"
#include "game/storage/LanguageSetting.h"
#include "game/storage/StorageKeys.h"

// JavaScript bodies below: kept as written.
// clang-format off
// The campaign's later levels are not in the first download, nor in a first visit: the page fetches
// them as one file only once they are wanted, and writes each level where the spawner looks for it.
// They are wanted when the player's progress nears the end of the authored levels (the game asks,
// tb_want_campaign_levels) or when the page has sat without input for a while after its first frame
// (tb_campaign_levels_at_first_frame). The fetch goes through the service worker once it serves the
// page, so that the worker keeps the file for offline play; without a worker it goes ahead after a
// while. Until then, or when the fetch fails, a level without its file is met by the rule for
// levels past the end of the list.
// window.tbCampaignLevels: the count written, -1 on failure; window.tbCampaignWanted: why asked.
EM_JS(void, tb_campaign_levels_at_first_frame, (int idleMs), {
    window.tbWantCampaignLevels = function(why) {
        if (window.tbCampaignWanted) return;
        window.tbCampaignWanted = why;
        var fetchLevels = function() {
            fetch("campaign-levels.json")
                .then(function(response) {
                    if (!response.ok) throw new Error("HTTP " + response.status);
                    return response.json();
                })
                .then(function(files) {
                    FS.mkdirTree("/assets/levels/campaign");
                    var names = Object.keys(files);
                    for (var i = 0; i < names.length; ++i) {
                        var name = names[i]; // levelNNN.json, nothing with a folder in it
                        if (name.indexOf("level") !== 0 || name.indexOf("/") >= 0 || name.slice(-5) !== ".json") continue;
                        FS.writeFile("/assets/levels/campaign/" + name, files[name]);
                    }
                    window.tbCampaignLevels = names.length;
                })
                .catch(function(e) {
                    console.warn("[engine] campaign levels not fetched: " + e);
                    window.tbCampaignLevels = -1;
                });
        };
        var workers = navigator.serviceWorker;
        if (!workers || workers.controller || location.protocol === "file:") {
            fetchLevels();
            return;
        }
        var started = false;
        var once = function() {
            if (started) return;
            started = true;
            fetchLevels();
        };
        workers.addEventListener("controllerchange", once);
        setTimeout(once, 20000);
    };
    // A page left without a touch, a click or a key for idleMs asks for them when the browser is
    // next idle (?campaignidle=MS sets the wait).
    var asked = new URLSearchParams(location.search).get("campaignidle");
    if (asked !== null && /^[0-9]+$/.test(asked)) idleMs = Number(asked);
    var inputs = ["pointerdown", "touchstart", "keydown"];
    var timer = 0;
    var arm = function() {
        clearTimeout(timer);
        timer = setTimeout(function() {
            inputs.forEach(function(e) { window.removeEventListener(e, arm, true); });
            var want = function() { window.tbWantCampaignLevels("idle"); };
            if (window.requestIdleCallback) window.requestIdleCallback(want, { timeout: 5000 }); else want();
        }, idleMs);
    };
    inputs.forEach(function(e) { window.addEventListener(e, arm, true); });
    arm();
});

EM_JS(void, tb_want_campaign_levels, (const char* why), {
    if (window.tbWantCampaignLevels) window.tbWantCampaignLevels(UTF8ToString(why));
});

// The page's loading line: hidden once the first frame is drawn (whose time since the page's start
// it keeps as window.tbFirstFrameMs, telling the page with the event "tetherblade-first-frame"), or
// showing what went wrong.
EM_JS(void, tb_page_status, (const char* text), {
    var status = document.getElementById("status");
    if (!status) return;
    var message = UTF8ToString(text);
    if (!message.length && !window.tbFirstFrameMs) {
        window.tbFirstFrameMs = performance.now();
        window.dispatchEvent(new Event("tetherblade-first-frame"));
    }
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

constexpr const char* kTracePath = "/trace.jsonl";

// The page's address as command-line words, parsed by the same table as every other entry point.
std::vector<std::string> PageArguments() {
    std::vector<std::string> args;
    std::string value;
    for (const char* name : {"scene", "seed"})
        if (PageParameter(name, value)) args.insert(args.end(), {std::string("--") + name, value});
    if (PageParameter("dev", value)) args.push_back("--dev");
    if (PageParameter("trace", value)) args.insert(args.end(), {"--trace", kTracePath});
    return args;
}

PlatformHooks WebHooks(web::WebConsoleSink& console) {
    PlatformHooks hooks;
    hooks.kind = PlatformKind::Web;
    hooks.assetRoot = "."; // the preloaded files live under /assets, the working directory is /
    hooks.seed = [] {
        return static_cast<uint64_t>(emscripten_get_now() * 1000.0) ^
               static_cast<uint64_t>(emscripten_random() * 4294967296.0);
    };
    hooks.openStore = [](const std::string&) { return std::make_unique<web::LocalStorageStore>(); };
    hooks.audio = CreateOpenAlDevice; // the browser starts the audio on the first touch
    hooks.haptics = [] { return std::make_unique<web::WebVibration>(); };
    hooks.console = &console;
    hooks.languages = web::BrowserLanguages;
    hooks.telemetry = [](const TelemetrySetup& setup) -> std::unique_ptr<TelemetryRun> {
        return std::make_unique<WebTelemetry>(setup);
    };
    return hooks;
}

} // namespace

// The run's trace (?trace) as written so far.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tb_trace_text() {
    static std::string text;
    text.clear();
    if (std::FILE* file = std::fopen(kTracePath, "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, n);
        std::fclose(file);
    }
    return text.c_str();
}

namespace {

// The string tables of the languages other than English are not in the first download: each sits
// beside the page (strings-LANGUAGE.json), fetched when its language is wanted (through the
// service worker, which keeps it for offline play) and written where the locale reads tables.
void FetchStringTable(const std::string& language, std::function<void(bool)> done) {
    web::FetchFile("strings-" + language + ".json", [language, done](const std::vector<uint8_t>* bytes) {
        bool written = false;
        if (bytes) {
            const std::string path = SceneManager::assetRoot() + "/assets/strings/" + language + ".json";
            if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
                written = std::fwrite(bytes->data(), 1, bytes->size(), file) == bytes->size();
                written = std::fclose(file) == 0 && written;
            }
        }
        done(written);
    });
}

// Everything one page's game owns; made once and kept for the life of the page.
struct WebGame {
    web::WebConsoleSink console;
    std::unique_ptr<Session> session;
    web::WebCanvas canvas;
    web::WebPage page;
    gl::GlRenderer renderer;
    render::Atlas atlas;
    render::Font font;
    render::SceneDraw draw{atlas, font};
    // The chosen language's letters beyond the shipped ones, fetched from beside the page.
    render::GlyphPacks packs{
        font, atlas, "", [](const std::string& file, auto done) { web::FetchFile(file, std::move(done)); }};
    render::DrawList list;
    std::string pageLanguage = "en"; // what <html lang> says
    // Adaptive quality: the drawing buffer's device pixels per CSS pixel, from the device's own
    // (at most 2) down to 1 in half steps, held by the frame times measured here.
    FrameQuality quality{1};
    double fullRatio = 1.0;
    double lastMs = 0.0;
    bool firstDrawn = false;
    bool hidden = false, contextLost = false;
    bool sideways = false;       // the phone is held sideways: the page covers the game and it pauses
    bool awake = false;          // the wake lock is asked for
    bool campaignWanted = false; // the campaign's later levels were asked for on progress
    int framesSinceProgressLook = 0;
    bool recordingsShown = false; // the developer menu's download list
};

// The campaign's later levels are fetched once the player has finished this many levels (five
// before the first of them), or once the page has sat this long without input.
constexpr int kCampaignWantedAfterLevel = 10;
constexpr int kCampaignIdleMs = 60000;

// Half a device pixel per CSS pixel a step (2, 1.5, 1 on most phones): each step resizes the
// canvas, which reallocates its drawing buffers in one long task (200-500 ms under a software GPU),
// so the ladder has as few rungs as still leave a middle one.
constexpr double kRatioStep = 0.5;

// ?quality=full or ?quality=low fixes the drawing quality; anything else (or none) adapts.
void SetUpQuality(WebGame& game) {
    game.fullRatio = web::WebCanvas::FullPixelRatio();
    game.quality = FrameQuality(1 + static_cast<int>(std::ceil((game.fullRatio - 1.0) / kRatioStep - 1e-9)));
    std::string setting;
    if (!PageParameter("quality", setting)) return;
    if (setting == "full") game.quality.Fix(0);
    if (setting == "low") game.quality.Fix(game.quality.levels() - 1);
    game.canvas.SetPixelRatioCap(std::max(1.0, game.fullRatio - kRatioStep * game.quality.level()));
}

void Fail(const std::string& message) {
    Log::Warn(message);
    tb_page_status(message.c_str());
    emscripten_cancel_main_loop();
}

// One frame: the page's events, the session's step on the measured time, and drawing unless the
// GL context is gone.
void RunFrame(WebGame& game) {
    game.session->BeginFrame();
    // Read each frame (the player may change it while playing); a change is logged and recorded.
    game.session->SetPrefersReducedMotion(web::WebPage::PrefersReducedMotion());
    game.canvas.PumpEvents();
    const double nowMs = emscripten_get_now();
    // Whole microseconds: as exact to replay, and short in a recording.
    const double dt = std::round((nowMs - game.lastMs) * 1000.0) / 1e6;
    game.session->Step(dt);
    game.lastMs = nowMs;
    if (game.quality.AddFrame(dt)) {
        const double ratio = std::max(1.0, game.fullRatio - kRatioStep * game.quality.level());
        game.canvas.SetPixelRatioCap(ratio);
        Log::Machine("web: drawing at " + std::to_string(ratio).substr(0, 4) +
                     " device pixels per CSS pixel");
    }
    if (game.session->exitCode() != exitcode::kDone) {
        Fail(game.session->message());
        return;
    }
    const bool awake = !game.hidden && !game.contextLost && Time::timeScale() > 0.0f;
    if (awake != game.awake) {
        game.awake = awake;
        game.page.KeepAwake(awake);
    }
    game.page.WantBack(Platform::backWanted());
    game.page.StartScreen(Platform::startScreenShown());
    if (Platform::developerMenuOpen() != game.recordingsShown) {
        game.recordingsShown = !game.recordingsShown;
        ShowWebRecordings(game.recordingsShown);
    }
    if (game.contextLost) return;
    const int w = game.canvas.drawableWidth(), h = game.canvas.drawableHeight();
    game.packs.Update();
    if (locale::Locale::language() != game.pageLanguage) {
        game.pageLanguage = locale::Locale::language();
        web::SetPageLanguage(game.pageLanguage);
    }
    game.draw.Build(SceneManager::scenes(), Vec2(static_cast<float>(w), static_cast<float>(h)), game.list);
    game.renderer.Render(game.list, game.atlas, w, h);
    if (!game.firstDrawn) {
        game.firstDrawn = true;
        tb_page_status("");
        tb_campaign_levels_at_first_frame(kCampaignIdleMs);
    }
    // Progress is looked at now and then, not every frame.
    if (!game.campaignWanted && ++game.framesSinceProgressLook >= 30) {
        game.framesSinceProgressLook = 0;
        if (engine::Store().GetInt(Korvel::StorageKeys::kMaxFinishedLevel, 0) >= kCampaignWantedAfterLevel) {
            game.campaignWanted = true;
            tb_want_campaign_levels("progress");
        }
    }
}

void Frame(void* user) {
    RunFrame(*static_cast<WebGame*>(user));
}

// The game pauses as on focus loss, that frame runs at once, and the loop stops.
void Suspend(WebGame& game) {
    game.canvas.QueueFocus(false);
    RunFrame(game);
    emscripten_pause_main_loop();
}

// The loop goes on (unless the page is still hidden or without its context), its first frame
// timed from now rather than from before the pause.
void Resume(WebGame& game) {
    game.canvas.QueueFocus(true);
    game.lastMs = emscripten_get_now();
    if (!game.hidden && !game.contextLost && !game.sideways) emscripten_resume_main_loop();
}

void WatchPage(WebGame& game) {
    web::WebPage::Handlers h;
    h.hidden = [&game] {
        game.hidden = true;
        Suspend(game);
        SaveWebRecording();
    };
    h.shown = [&game] {
        game.hidden = false;
        Resume(game);
    };
    h.leaving = [] {
        FrameOutputs::End();
        SaveWebRecording();
    };
    // Sideways, the page shows its "turn your phone" screen: the game pauses as when hidden and
    // waits; upright again, it goes on (a paused run stays paused behind its overlay).
    h.turned = [&game](bool sideways) {
        if (sideways == game.sideways) return;
        game.sideways = sideways;
        if (sideways)
            Suspend(game);
        else
            Resume(game);
    };
    // The back gesture is the game's Escape.
    h.back = [&game] {
        web::WebCanvas::QueuedEvent key{};
        key.kind = web::WebCanvas::EventKind::Key;
        std::snprintf(key.key, sizeof key.key, "%s", "Escape");
        game.canvas.Queue(key);
    };
    h.contextLost = [&game] {
        Log::Machine("WebGL context lost; paused until it is restored");
        game.contextLost = true;
        Suspend(game);
        game.renderer.LoseContext();
    };
    h.contextRestored = [&game] {
        std::string error;
        if (!game.renderer.Init(gl::ShaderDialect::Es300, error)) {
            Fail("tetherblade: renderer: " + error);
            return;
        }
        Log::Machine("WebGL context restored");
        game.contextLost = false;
        Resume(game);
    };
    game.page.Install(std::move(h));
}

// The start, one browser task a step so that the page never waits long on one: the session (its
// store and the audio context; the fetch of the chosen language's table starts here), the WebGL
// canvas, the renderer's shaders, then the atlas, the font and the first scene, whose first frame
// (the boot picture) the frame loop draws at once. The last step waits for that table, a while at
// most (then the game starts in English and switches once the table is in).
enum class StepResult { Failed, Done, Again };
using StartStep = StepResult (*)(WebGame&);
constexpr double kLanguageWaitMs = 3000.0;

StepResult StartSession(WebGame& game) {
    RunOptionsParse parsed = ParseRunOptions(PageArguments(), RunMode::Web);
    if (!parsed.ok) {
        Log::AddSink(&game.console);
        Fail("tetherblade: " + parsed.error);
        return StepResult::Failed;
    }
    parsed.options.session.logToStderr = false;
    parsed.options.session.crashRing = true;
    // The collector: the page's address names one, as the operator's consent (?telemetry=URL) or
    // as one the player is asked about (?telemetry-ask=URL); else the build's own, which asks.
    SessionOptions& o = parsed.options.session;
    std::string collector;
    if (PageParameter("telemetry", collector)) {
        o.telemetryUrl = collector;
        o.telemetryOperatorConsent = true;
    } else if (PageParameter("telemetry-ask", collector)) {
        o.telemetryUrl = collector;
    } else {
        o.telemetryUrl = BuildTelemetryUrl();
    }
    std::string record;
    parsed.options.session.ringWholeRun = PageParameter("record", record);
    game.session = std::make_unique<Session>(std::move(parsed.options.session), WebHooks(game.console));
    if (!game.session->running()) {
        Fail(game.session->message());
        return StepResult::Failed;
    }
    StartWebRecordings(game.session->crashRing());
    locale::Locale::SetTableFetch(FetchStringTable);
    locale::Locale::Prefetch(Korvel::LanguageSetting::Chosen());
    return StepResult::Done;
}

StepResult OpenCanvas(WebGame& game) {
    std::string error;
    if (!game.canvas.Open(error)) {
        Fail("tetherblade: " + error);
        return StepResult::Failed;
    }
    Log::Machine("WebGL " + game.canvas.glDescription());
    SetUpQuality(game);
    return StepResult::Done;
}

StepResult StartRenderer(WebGame& game) {
    std::string error;
    if (!game.renderer.Init(gl::ShaderDialect::Es300, error)) {
        Fail("tetherblade: renderer: " + error);
        return StepResult::Failed;
    }
    return StepResult::Done;
}

StepResult StartGame(WebGame& game) {
    static const double waitingSince = emscripten_get_now();
    if (locale::Locale::fetching() && emscripten_get_now() - waitingSince < kLanguageWaitMs)
        return StepResult::Again;
    const std::string& root = SceneManager::assetRoot();
    game.atlas.SetSpriteDirectory(root + "/assets/sprites");
    game.font.Load(root + "/assets/fonts/DejaVuSans-Bold.ttf", game.atlas);

    if (!game.session->Start()) {
        Fail(game.session->message());
        return StepResult::Failed;
    }
    game.lastMs = emscripten_get_now();
    std::string fpsText;
    int fps = 0;
    if (PageParameter("fps", fpsText)) std::from_chars(fpsText.data(), fpsText.data() + fpsText.size(), fps);
    WatchPage(game);
    emscripten_set_main_loop_arg(Frame, &game, fps > 0 ? fps : 0, EM_FALSE);
    if (game.sideways) emscripten_pause_main_loop(); // opened sideways: waits behind the page's screen
    return StepResult::Done;
}

constexpr StartStep kStartSteps[] = {StartSession, OpenCanvas, StartRenderer, StartGame};

// Runs the next step and hands the one after it to a new task (a zero timeout); a step that has
// to wait runs again a little later.
void NextStartStep(void* user) {
    static size_t step = 0;
    WebGame& game = *static_cast<WebGame*>(user);
    const StepResult result = kStartSteps[step](game);
    if (result == StepResult::Failed) return;
    if (result == StepResult::Done && ++step == std::size(kStartSteps)) return;
    emscripten_async_call(NextStartStep, &game, result == StepResult::Again ? 5 : 0);
}

} // namespace

int main() {
    // Lives as long as the page: the browser calls Frame after main returns.
    static WebGame* game = new WebGame();
    NextStartStep(game);
    return 0;
}
