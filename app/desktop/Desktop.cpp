// The desktop frame loop: window events into the input state, the clock advanced by the measured
// frame time (a fixed one for screenshots), every scene's frame, then the draw list built from the
// scenes and submitted to OpenGL, presented at the display's rate.
#include "app/desktop/Desktop.h"

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/cli/AssetRoot.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/Screenshot.h"
#include "app/headless/Script.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/openal/OpenAlDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Dump.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Input.h"
#include "engine/input/PressHook.h"
#include "engine/platform/Platform.h"
#include "engine/platform/headless/Trace.h"
#include "engine/platform/sdl/SdlRumble.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/SceneDraw.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoading.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/UiHooks.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kExitDone = 0;
constexpr int kExitBadData = 1;
constexpr int kExitUsage = 2;
constexpr int kExitActionFailed = 3;
constexpr int kExitNoDisplay = 4;

bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream b;
    b << in.rdbuf();
    text = b.str();
    return true;
}

// The user's data directory as SDL names it ($XDG_DATA_HOME/tetherblade on Linux).
std::string PrefPath() {
    char* p = SDL_GetPrefPath("", "tetherblade");
    if (!p) return {};
    std::string s(p);
    SDL_free(p);
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\'))
        s.pop_back();
    return s;
}

// Globals a run touches, restored on every way out.
struct RunGuard {
    ~RunGuard() {
        SceneManager::UnloadAll();
        SetAudioOutput(nullptr);
        Haptics::SetBackend(nullptr);
        rumble.reset();
        SetStore(nullptr);
        store.reset();
        Analytics::SetLogDirectory("");
        Trace::Close();
        Trace::SetFrame(0);
        if (logFile) Log::RemoveSink(logFile.get());
        if (stderrSink) Log::RemoveSink(stderrSink.get());
        Input::Reset();
        Time::Reset();
        Platform::Reset();
        if (sdlStarted) SDL_Quit();
    }
    std::unique_ptr<FileSink> logFile;
    std::unique_ptr<StderrSink> stderrSink;
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<sdl::SdlRumble> rumble;
    bool sdlStarted = false;
};

class DesktopRun {
public:
    DesktopRun(const DesktopOptions& o, std::vector<ScriptCommand> script)
        : o_(o), script_(std::move(script)) {}

    int Run(RunGuard& guard) {
        const Clock::time_point start = Clock::now();
        const bool shooting = !o_.screenshot.empty();
        const std::string root = FindAssetRoot();

        SceneManager::SetAssetRoot(root);
        if (!o_.testPicture) {
            const std::string path = ScenePath(root, o_.scene);
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec)) {
                std::cerr << "tetherblade: --scene " << o_.scene << ": there is no "
                          << SceneManager::SceneDisplayPath(o_.scene) << "\n";
                return kExitUsage;
            }
        }

        sdl::WindowOptions wo;
        wo.width = o_.width;
        wo.height = o_.height;
        wo.vsync = !shooting;
        std::string error;
        guard.sdlStarted = true;
        if (!window_.Open(wo, error)) {
            std::cerr << "tetherblade: " << error << "\n";
            return kExitNoDisplay;
        }
        Log::Engine("OpenGL " + window_.glDescription());
        if (!renderer_.Init(window_.isGles() ? gl::ShaderDialect::Es300 : gl::ShaderDialect::Desktop330,
                            error)) {
            std::cerr << "tetherblade: renderer: " << error << "\n";
            return kExitNoDisplay;
        }
        atlas_.SetSpriteDirectory(root + "/assets/sprites");
        font_.Load(root + "/assets/fonts/DejaVuSans-Bold.ttf", atlas_);

        // Sound and rumble before the first scene, whose creation may already play or buzz.
        if (auto device = CreateOpenAlDevice()) SetAudioOutput(std::move(device));
        guard.rumble = std::make_unique<sdl::SdlRumble>();
        Haptics::SetBackend(guard.rumble.get());
        ui::InstallInputHooks();

        if (!o_.testPicture && !SceneManager::Load(o_.scene, error)) {
            std::cerr << error << "\n";
            return kExitBadData;
        }

        Clock::time_point last = Clock::now();
        double statsTime = 0.0, buildSum = 0.0, submitSum = 0.0;
        int statsFrames = 0;
        size_t next = 0;
        bool firstPresented = false;
        for (int64_t frame = 1;; ++frame) {
            Trace::SetFrame(frame);
            Input::BeginFrame();
            window_.PumpEvents();
            if (window_.quitRequested()) break;
            bool quit = false;
            for (; next < script_.size() && script_[next].frame == frame; ++next) {
                const int code = Apply(script_[next], quit);
                if (code != kExitDone) return code;
            }
            const Clock::time_point now = Clock::now();
            const double measured = std::chrono::duration<double>(now - last).count();
            last = now;
            Time::BeginFrame(shooting ? o_.frameTime : measured);
            SceneManager::Frame();
            if (SceneManager::failed()) {
                std::cerr << SceneManager::error() << "\n";
                return kExitBadData;
            }

            const Clock::time_point buildStart = Clock::now();
            const Vec2 viewport(static_cast<float>(window_.drawableWidth()),
                                static_cast<float>(window_.drawableHeight()));
            if (o_.testPicture) {
                draw_.BuildTestPicture(viewport, static_cast<float>(Time::time()), list_);
            } else {
                draw_.Build(SceneManager::scenes(), viewport, list_);
            }
            const Clock::time_point submitStart = Clock::now();
            buildSum += std::chrono::duration<double>(submitStart - buildStart).count();
            const int calls =
                renderer_.Render(list_, atlas_, window_.drawableWidth(), window_.drawableHeight());
            submitSum += std::chrono::duration<double>(Clock::now() - submitStart).count();

            if (shooting && frame >= o_.frames) {
                std::vector<uint8_t> rgba;
                renderer_.ReadPixels(window_.drawableWidth(), window_.drawableHeight(), rgba);
                if (!WritePng(o_.screenshot, window_.drawableWidth(), window_.drawableHeight(), rgba)) {
                    std::cerr << "tetherblade: cannot write " << o_.screenshot << "\n";
                    return kExitUsage;
                }
                if (o_.stats)
                    Log::Engine("frame " + std::to_string(frame) + ": " + std::to_string(calls) +
                                " draw calls, " + std::to_string(list_.instances.size()) + " mesh instances");
                return kExitDone;
            }
            window_.Present();
            if (!firstPresented) {
                firstPresented = true;
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                if (o_.stats)
                    Log::Engine("first frame presented " + std::to_string(static_cast<int>(ms)) +
                                " ms after start");
            }
            ++statsFrames;
            statsTime += measured;
            if (o_.stats && statsTime >= 1.0) {
                Log::Engine(std::to_string(static_cast<int>(statsFrames / statsTime + 0.5)) + " fps, " +
                            std::to_string(calls) + " draw calls, draw list " +
                            std::to_string(buildSum * 1000.0 / statsFrames) + " ms, GL submit " +
                            std::to_string(submitSum * 1000.0 / statsFrames) + " ms");
                statsTime = buildSum = submitSum = 0.0;
                statsFrames = 0;
            }
            Pace(now);
            if (quit) break;
        }
        return kExitDone;
    }

private:
    int Apply(const ScriptCommand& c, bool& quit) {
        const Vec2 screen = Input::screenSize();
        switch (c.op) {
        case ScriptOp::Down:
            Input::PointerDown(c.x * screen.x, c.y * screen.y);
            break;
        case ScriptOp::Move:
            Input::PointerMove(c.x * screen.x, c.y * screen.y);
            break;
        case ScriptOp::Up:
            Input::PointerUp();
            break;
        case ScriptOp::Key:
            Input::KeyPressed(c.name);
            break;
        case ScriptOp::Press: {
            std::string error;
            if (!Press(c.name, c.operation, error)) {
                std::cerr << "script:" << c.line << ": " << error << "\n";
                return kExitActionFailed;
            }
            break;
        }
        case ScriptOp::Dump:
            if (!Dump(c.name)) {
                std::cerr << "script:" << c.line << ": dump " << c.name << ": no active component of type "
                          << c.name << " and no object named " << c.name << "\n";
                return kExitActionFailed;
            }
            break;
        case ScriptOp::Store:
            break; // store listings belong to the headless runner
        case ScriptOp::Quit:
            quit = true;
            break;
        }
        return kExitDone;
    }

    // A component's fields (the first active component of that type) or an object's placement, to
    // the trace: lets a screenshot run say what it drew (the level's theme, the runner's place).
    static Component* FindActive(Object& object, const ComponentType& type) {
        if (!object.activeInScene()) return nullptr;
        for (const auto& c : object.components())
            if (&c->type() == &type && c->isActiveAndEnabled()) return c.get();
        for (Transform* child : object.transform().children())
            if (Component* c = FindActive(child->object(), type)) return c;
        return nullptr;
    }

    static bool Dump(const std::string& name) {
        if (const ComponentType* type = ComponentRegistry::Find(name))
            for (Scene* scene : SceneManager::scenes())
                for (Object* root : scene->roots())
                    if (Component* c = FindActive(*root, *type)) {
                        Trace::Write("dump", Json{{"type", name}, {"fields", DumpComponent(*c)}});
                        return true;
                    }
        for (Scene* scene : SceneManager::scenes())
            if (Object* found = name.empty() || name[0] != '/' ? nullptr : scene->Find(name)) {
                Json fields = DumpObject(*found);
                fields["object"] = name;
                Trace::Write("dump", fields);
                return true;
            }
        return false;
    }

    // With vsync the swap already waits; a target frame rate below the display's waits the rest.
    void Pace(Clock::time_point frameStart) {
        const int target = Time::targetFrameRate();
        if (target <= 0 || !o_.screenshot.empty()) return;
        const auto budget = std::chrono::duration<double>(1.0 / target);
        const auto spent = Clock::now() - frameStart;
        if (spent < budget) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(budget - spent);
            if (wait.count() > 1) SDL_Delay(static_cast<Uint32>(wait.count() - 1));
        }
    }

    const DesktopOptions& o_;
    std::vector<ScriptCommand> script_;
    sdl::SdlWindow window_;
    gl::GlRenderer renderer_;
    render::Atlas atlas_;
    render::Font font_;
    render::SceneDraw draw_{atlas_, font_};
    render::DrawList list_;
};

} // namespace

int RunDesktop(const std::vector<std::string>& args) {
    const DesktopOptionsParse parsed = ParseDesktopOptions(args);
    if (!parsed.ok) {
        std::cerr << "tetherblade: " << parsed.error << "\n";
        return kExitUsage;
    }
    const DesktopOptions& o = parsed.options;
    std::vector<ScriptCommand> script;
    if (!o.script.empty()) {
        std::string text;
        if (!ReadText(o.script, text)) {
            std::cerr << "tetherblade: cannot read the script \"" << o.script << "\"\n";
            return kExitUsage;
        }
        ScriptParse p = ParseScript(text);
        if (!p.ok) {
            std::cerr << p.error << "\n";
            return kExitUsage;
        }
        script = std::move(p.commands);
    }

    RunGuard guard;
    Time::Reset();
    Input::Reset();
    Input::SetScreenSize(Vec2(static_cast<float>(o.width), static_cast<float>(o.height)));
    Platform::SetKind(PlatformKind::Desktop);
    Platform::SetDeveloperMode(o.developerMode);
    if (o.seed)
        Random::Seed(*o.seed);
    else if (!o.screenshot.empty())
        Random::Seed(0); // screenshots are reproducible
    else
        Random::Seed(static_cast<uint64_t>(Clock::now().time_since_epoch().count()));

    if (!o.trace.empty() && !Trace::Open(o.trace)) {
        std::cerr << "tetherblade: cannot write the trace \"" << o.trace << "\"\n";
        return kExitUsage;
    }
    if (!o.log.empty()) {
        guard.logFile = std::make_unique<FileSink>(o.log);
        if (!guard.logFile->ok()) {
            std::cerr << "tetherblade: cannot write the log \"" << o.log << "\"\n";
            return kExitUsage;
        }
        Log::AddSink(guard.logFile.get());
    } else {
        guard.stderrSink = std::make_unique<StderrSink>();
        Log::AddSink(guard.stderrSink.get());
    }

    std::string dataDir = o.dataDir.empty() ? PrefPath() : o.dataDir;
    if (dataDir.empty()) {
        std::cerr << "tetherblade: no data directory is known; the store lives in memory for this run\n";
        guard.store = std::make_unique<MemoryStore>();
    } else {
        guard.store = std::make_unique<SqliteStore>(dataDir);
        Analytics::SetLogDirectory(dataDir);
    }
    SetStore(guard.store.get());

    DesktopRun run(o, std::move(script));
    return run.Run(guard);
}

} // namespace engine
