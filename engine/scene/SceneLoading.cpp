/*
 * Keeps the running scenes, the installed readers and the queued background loads in one
 * process-wide state that the static methods share. Load, Adopt and a finished background load all
 * end in ReplaceScenes, which clears the old scenes and starts the new one. LoadSceneAsync only
 * queues an operation; Frame reads its scene, steps its progress and makes the switch before
 * running the loaded scenes. Readers must be installed before anything is read, otherwise the read
 * fails with a message.
 */
#include "engine/scene/SceneLoading.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/scene/FrameOutputs.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// owned holds the scenes' lifetime and scenes mirrors it as raw pointers, so both must change
// together. failed and error are set by background loads alone; Load hands its message to the
// caller.
struct ManagerState {
    std::string assetRoot = ".";
    SceneManager::SceneReader files;
    SceneManager::SceneReader reader;
    SceneManager::AssetFileReader assetFiles;
    std::string overlay;
    std::vector<std::unique_ptr<Scene>> owned;
    std::vector<Scene*> scenes;
    std::vector<std::shared_ptr<SceneLoadOperation>> pending;
    std::string error;
    bool failed = false;
};

ManagerState& State() {
    static ManagerState state;
    return state;
}

void ReplaceScenes(std::unique_ptr<Scene> next) {
    ManagerState& s = State();
    // Tear the old scenes down before the new one starts, so that its managers become the instances.
    for (auto& scene : s.owned)
        scene->Clear();
    // Memory goes only after every old scene has been cleared, so teardown callbacks in one scene
    // run while the others still exist.
    s.owned.clear();
    s.scenes.clear();
    Scene& scene = *next;
    s.owned.push_back(std::move(next));
    s.scenes.push_back(&scene);
    scene.Start();
}

// Progress is counted in whole steps and divided by 10, so the held value is exactly 9 / 10 with
// no rounding built up by repeated adding.
constexpr int kHeldSteps = 9; // kHeldProgress / kProgressStep

} // namespace

void SceneManager::SetAssetRoot(std::string root) {
    // An empty root would turn "/" + path into an absolute path, so it becomes the working
    // directory.
    State().assetRoot = root.empty() ? "." : std::move(root);
}
const std::string& SceneManager::assetRoot() {
    return State().assetRoot;
}

std::string SceneManager::SceneDisplayPath(const std::string& name) {
    return "assets/scenes/" + name + ".json";
}

void SceneManager::SetSceneFiles(SceneReader reader) {
    State().files = std::move(reader);
}

void SceneManager::SetSceneReader(SceneReader reader) {
    State().reader = std::move(reader);
}

bool SceneManager::ReadScene(const std::string& name, Scene& scene, std::string& error) {
    const ManagerState& s = State();
    // The replacement reader wins over the scene files; setting it to nullptr makes this test
    // false again.
    if (s.reader) return s.reader(name, scene, error);
    if (s.files) return s.files(name, scene, error);
    error = SceneDisplayPath(name) + ": no scene files to read (engine::ReadScenesFrom)";
    return false;
}

void SceneManager::SetAssetFiles(AssetFileReader reader) {
    State().assetFiles = std::move(reader);
}

void SceneManager::SetAssetOverlay(std::string dir) {
    State().overlay = std::move(dir);
}

std::string SceneManager::FindAssetFile(const std::string& path) {
    const ManagerState& s = State();
    // With an error code is_regular_file does not throw, so a path that can't be examined counts
    // as not found.
    std::error_code ec;
    if (!s.overlay.empty()) {
        const std::string file = s.overlay + "/" + path;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    const std::string file = s.assetRoot + "/" + path;
    if (std::filesystem::is_regular_file(file, ec)) return file;
    return {};
}

bool SceneManager::ReadAssetFile(const std::string& path, Scene& scene, std::string& error) {
    const ManagerState& s = State();
    if (!s.assetFiles) {
        error = path + ": no asset files to read (engine::ReadScenesFrom)";
        return false;
    }
    const std::string file = FindAssetFile(path);
    if (file.empty()) {
        error = path + ": no such file";
        return false;
    }
    if (s.assetFiles(file, path, scene, error)) return true;
    Log::Warn(error);
    return false;
}

bool SceneManager::Load(const std::string& name, std::string& error) {
    auto scene = std::make_unique<Scene>(name);
    // The scene is read before anything is replaced, so a failure leaves the running scenes and
    // the queued loads as they were.
    if (!ReadScene(name, *scene, error)) return false;
    State().pending.clear();
    ReplaceScenes(std::move(scene));
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName_ = name;
    State().pending.push_back(op);
    return op;
}

void SceneManager::Frame() {
    FrameOutputs::Begin();
    ManagerState& s = State();
    // Step the background loads. A switch replaces every scene, so at most one happens per frame
    // and the loads requested by the old scenes go with them.
    for (size_t i = 0; i < s.pending.size(); ++i) {
        // This shared copy keeps the operation alive when the switch below empties the list, even
        // if the caller dropped its handle.
        std::shared_ptr<SceneLoadOperation> op = s.pending[i];
        if (!op->loaded_) {
            // Marks the read as tried, not as successful; failure is told by failed_.
            op->loaded_ = true;
            op->scene_ = std::make_unique<Scene>(op->sceneName_);
            std::string error;
            if (!ReadScene(op->sceneName_, *op->scene_, error)) {
                op->failed_ = true;
                op->error_ = error;
                op->scene_.reset();
                s.failed = true;
                s.error = error;
                Log::Warn("loading scene " + op->sceneName_ + " failed: " + error);
                continue;
            }
        }
        if (op->failed_) continue;
        // Tested before the step is added: frame 1 reads the file and shows 0.1, frame 9 shows
        // 0.9, and frame 10 is the earliest that can switch.
        if (op->steps_ >= kHeldSteps && op->allowSceneActivation) {
            op->progress_ = 1.0f;
            op->done_ = true;
            std::unique_ptr<Scene> next = std::move(op->scene_);
            // Emptied before the replacement, so that a load requested while the new scene starts
            // stays queued.
            s.pending.clear();
            ReplaceScenes(std::move(next));
            break;
        }
        op->steps_ = std::min(op->steps_ + 1, kHeldSteps);
        op->progress_ = static_cast<float>(op->steps_) / 10.0f;
    }
    s.pending.erase(std::remove_if(s.pending.begin(), s.pending.end(),
                                   [](const auto& op) { return op->failed_ || op->done_; }),
                    s.pending.end());

    // A scene's frame may request loads (appended to pending) but never changes the scene list.
    for (size_t i = 0; i < s.scenes.size(); ++i)
        s.scenes[i]->RunFrame();
    FrameOutputs::End();
}

Scene* SceneManager::activeScene() {
    return State().scenes.empty() ? nullptr : State().scenes.front();
}
const std::vector<Scene*>& SceneManager::scenes() {
    return State().scenes;
}
bool SceneManager::failed() {
    return State().failed;
}
const std::string& SceneManager::error() {
    return State().error;
}

void SceneManager::UnloadAll() {
    ManagerState& s = State();
    s.pending.clear();
    for (auto& scene : s.owned)
        scene->Clear();
    s.owned.clear();
    s.scenes.clear();
    // The failure stays set until here; a later successful load does not reset it. Readers, asset
    // root and overlay are kept.
    s.failed = false;
    s.error.clear();
}

Scene& SceneManager::Adopt(std::unique_ptr<Scene> scene) {
    State().pending.clear();
    // Moving the unique_ptr leaves the scene at the same address, so the reference stays valid.
    Scene& ref = *scene;
    ReplaceScenes(std::move(scene));
    return ref;
}

} // namespace engine
