#include "app/headless/HeadlessRunner.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/cli/AssetRoot.h"
#include "app/headless/HeadlessOptions.h"
#include "app/headless/Script.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/input/PressHook.h"
#include "engine/platform/Platform.h"
#include "engine/platform/headless/Trace.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoading.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/ui/UiHooks.h"

#if __has_include("engine/data/Dump.h")
#include "engine/data/Dump.h"
#else
// TODO(dump): engine/data/Dump.h is being written; until it lands dumps carry only the placement.
namespace engine {
inline Json DumpComponent(const Component&) {
    return Json::object();
}
inline Json DumpObject(Object& o) {
    const Vec3 p = o.transform().position();
    const Vec3 r = o.transform().eulerAngles();
    Json components = Json::object();
    for (const auto& c : o.components())
        components[c->type().name] = Json::object();
    return Json{{"position", {p.x, p.y, p.z}},
                {"rotation", {r.x, r.y, r.z}},
                {"active", o.activeInScene()},
                {"components", components}};
}
} // namespace engine
#endif

namespace {

constexpr int kExitDone = 0;
constexpr int kExitBadData = 1;
constexpr int kExitUsage = 2;
constexpr int kExitActionFailed = 3;

// Without --seed the headless run still reads no clock: it starts from this fixed seed.
constexpr uint64_t kDefaultSeed = 0;

using engine::Json;

// A float as the shortest decimal that reads back as the same float (0.1f traces as 0.1).
Json FloatJson(float value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = 0.0;
    if (ec != std::errc() || std::from_chars(buffer, end, shortest).ec != std::errc()) return Json(value);
    return Json(shortest);
}

Json StoreEntries() {
    Json entries = Json::object();
    for (const engine::StoreEntry& e : engine::Store().List()) {
        Json value;
        switch (e.kind) {
        case engine::StoreKind::Int:
            value = e.intValue;
            break;
        case engine::StoreKind::Float:
            value = FloatJson(e.floatValue);
            break;
        case engine::StoreKind::String:
            value = e.stringValue;
            break;
        }
        entries[e.key] = Json{{"kind", engine::StoreKindName(e.kind)}, {"value", std::move(value)}};
    }
    return entries;
}

// Depth first in tree order: the first active component whose type is named typeName.
engine::Component* FindActiveComponent(engine::Object& object, const engine::ComponentType& type) {
    if (!object.activeInScene()) return nullptr;
    for (const auto& c : object.components())
        if (&c->type() == &type && c->isActiveAndEnabled()) return c.get();
    for (engine::Transform* child : object.transform().children())
        if (engine::Component* c = FindActiveComponent(child->object(), type)) return c;
    return nullptr;
}

engine::Object* FindNamed(engine::Object& object, const std::string& name, bool activeOnly) {
    if (activeOnly && !object.activeInScene()) return nullptr;
    if (object.name() == name) return &object;
    for (engine::Transform* child : object.transform().children())
        if (engine::Object* o = FindNamed(child->object(), name, activeOnly)) return o;
    return nullptr;
}

// Undoes every global the run touched, on every way out of it, so a process can run again.
class RunState {
public:
    ~RunState() {
        if (scenesLoaded) engine::SceneManager::UnloadAll(); // teardown lines are still logged and traced
        engine::SetStore(nullptr);
        store.reset();
        engine::Analytics::SetLogDirectory("");
        engine::Log::SetObserver(nullptr);
        if (logFile) engine::Log::RemoveSink(logFile.get());
        if (stderrSink) engine::Log::RemoveSink(stderrSink.get());
        engine::Trace::Close();
        engine::Trace::SetFrame(0);
        engine::Input::Reset();
        engine::Time::Reset();
        engine::Platform::Reset();
        engine::SetAudioOutput(nullptr);
    }

    std::unique_ptr<engine::FileSink> logFile;
    std::unique_ptr<engine::StderrSink> stderrSink;
    std::unique_ptr<engine::KeyValueStore> store;
    bool scenesLoaded = false;
};

class Runner {
public:
    Runner(const HeadlessOptions& options, std::vector<ScriptCommand> script, std::ostream& err)
        : options_(options), script_(std::move(script)), err_(err) {}

    int Run(RunState& state) {
        const std::string root = FindAssetRoot();
        engine::SceneManager::SetAssetRoot(root);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(ScenePath(root, options_.scene), ec)) {
            err_ << "tetherblade: --scene " << options_.scene << ": there is no "
                 << engine::SceneManager::SceneDisplayPath(options_.scene) << "\n";
            return kExitUsage;
        }
        state.scenesLoaded = true;
        std::string error;
        if (!engine::SceneManager::Load(options_.scene, error)) {
            err_ << error << "\n";
            return kExitBadData;
        }

        size_t next = 0;
        for (int64_t frame = 1; !options_.frames || frame <= *options_.frames; ++frame) {
            engine::Trace::SetFrame(frame);
            engine::Input::BeginFrame();
            bool quit = false;
            for (; next < script_.size() && script_[next].frame == frame; ++next) {
                const int code = Apply(script_[next], quit);
                if (code != kExitDone) return code;
            }
            engine::Time::BeginFrame(options_.frameTime);
            engine::SceneManager::Frame();
            if (engine::SceneManager::failed()) {
                err_ << engine::SceneManager::error() << "\n";
                return kExitBadData;
            }
            if (quit) break;
        }
        return kExitDone;
    }

private:
    int Apply(const ScriptCommand& c, bool& quit) {
        const engine::Vec2 screen = engine::Input::screenSize();
        switch (c.op) {
        case ScriptOp::Down:
            engine::Input::PointerDown(c.x * screen.x, c.y * screen.y);
            break;
        case ScriptOp::Move:
            engine::Input::PointerMove(c.x * screen.x, c.y * screen.y);
            break;
        case ScriptOp::Up:
            engine::Input::PointerUp();
            break;
        case ScriptOp::Key:
            engine::Input::KeyPressed(c.name);
            break;
        case ScriptOp::Press: {
            std::string error;
            if (!engine::Press(c.name, c.operation, error))
                return Failed(c, "press " + c.name + "." + c.operation + ": " + error);
            break;
        }
        case ScriptOp::Dump:
            if (!Dump(c.name))
                return Failed(c, "dump " + c.name + ": no active component of type " + c.name +
                                     " and no object named " + c.name);
            break;
        case ScriptOp::Store:
            engine::Trace::Write("store", Json{{"entries", StoreEntries()}});
            break;
        case ScriptOp::Quit:
            quit = true;
            break;
        }
        return kExitDone;
    }

    int Failed(const ScriptCommand& c, const std::string& message) {
        err_ << "script:" << c.line << ": " << message << "\n";
        return kExitActionFailed;
    }

    bool Dump(const std::string& name) {
        if (const engine::ComponentType* type = engine::ComponentRegistry::Find(name)) {
            for (engine::Scene* scene : engine::SceneManager::scenes())
                for (engine::Object* root : scene->roots())
                    if (engine::Component* c = FindActiveComponent(*root, *type)) {
                        engine::Trace::Write("dump",
                                             Json{{"type", name}, {"fields", engine::DumpComponent(*c)}});
                        return true;
                    }
        }
        // The object by name, an active one first; "/A/B" names it by path.
        for (bool activeOnly : {true, false})
            for (engine::Scene* scene : engine::SceneManager::scenes()) {
                engine::Object* found = nullptr;
                if (!name.empty() && name[0] == '/')
                    found = scene->Find(name);
                else
                    for (engine::Object* root : scene->roots())
                        if ((found = FindNamed(*root, name, activeOnly))) break;
                if (!found) continue;
                Json fields = engine::DumpObject(*found);
                if (!fields.is_object()) fields = Json{{"value", std::move(fields)}};
                fields["object"] = name;
                engine::Trace::Write("dump", fields);
                return true;
            }
        return false;
    }

    const HeadlessOptions& options_;
    std::vector<ScriptCommand> script_;
    std::ostream& err_;
};

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

int Usage(std::ostream& err, const std::string& message) {
    err << "tetherblade: " << message << "\n" << kHeadlessUsage << "\n";
    return kExitUsage;
}

} // namespace

int RunHeadless(const std::vector<std::string>& args) {
    return RunHeadless(args, std::cerr);
}

int RunHeadless(const std::vector<std::string>& args, std::ostream& err) {
    const HeadlessOptionsParse parsed = ParseHeadlessOptions(args);
    if (!parsed.ok) return Usage(err, parsed.error);
    const HeadlessOptions& options = parsed.options;

    std::vector<ScriptCommand> script;
    if (!options.script.empty()) {
        std::string text;
        if (!ReadFile(options.script, text))
            return Usage(err, "cannot read the script \"" + options.script + "\"");
        ScriptParse parse = ParseScript(text);
        if (!parse.ok) {
            err << parse.error << "\n";
            return kExitUsage;
        }
        script = std::move(parse.commands);
    }
    bool quits = false;
    for (const ScriptCommand& c : script)
        quits = quits || c.op == ScriptOp::Quit;
    if (!options.frames && !quits) return Usage(err, "--headless needs --frames N or a script that quits");

    RunState state;
    engine::Time::Reset();
    engine::Input::Reset();
    engine::ui::InstallInputHooks(); // the UI's hit test and the scripted press
    engine::Platform::SetKind(engine::PlatformKind::Headless);
    engine::Platform::SetDeveloperMode(options.developerMode);
    engine::SetAudioOutput(std::make_unique<engine::RecordingAudioDevice>()); // music and sfx to the trace
    engine::Random::Seed(options.seed.value_or(kDefaultSeed));
    engine::Trace::SetFrame(0);

    if (!options.trace.empty() && !engine::Trace::Open(options.trace))
        return Usage(err, "cannot write the trace \"" + options.trace + "\"");
    if (!options.log.empty()) {
        state.logFile = std::make_unique<engine::FileSink>(options.log);
        if (!state.logFile->ok()) {
            state.logFile.reset();
            return Usage(err, "cannot write the log \"" + options.log + "\"");
        }
        engine::Log::AddSink(state.logFile.get());
    } else {
        state.stderrSink = std::make_unique<engine::StderrSink>();
        engine::Log::AddSink(state.stderrSink.get());
    }
    engine::Log::SetObserver([](std::string_view line) {
        engine::Trace::Write("log", Json{{"line", line}});
    });

    std::string dataDir = options.dataDir.empty() ? engine::DefaultDataDirectory() : options.dataDir;
    if (dataDir.empty()) {
        err << "tetherblade: no data directory is known; the store lives in memory for this run\n";
        state.store = std::make_unique<engine::MemoryStore>();
    } else {
        state.store = std::make_unique<engine::SqliteStore>(dataDir);
        engine::Analytics::SetLogDirectory(dataDir);
    }
    engine::SetStore(state.store.get());

    Runner runner(options, std::move(script), err);
    return runner.Run(state);
}
