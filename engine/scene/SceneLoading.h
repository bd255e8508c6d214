// The loaded scenes and the switch between them. SceneManager owns every running scene, drives
// their frames and loads scenes by name from <asset root>/assets/scenes/<name>.json, either at once
// (the entry point's first scene) or in the background with the switch held back:
//
//     auto load = engine::SceneManager::LoadSceneAsync("game");
//     load->allowSceneActivation = false;      // keep the current scene until told
//     ... every frame: load->progress() climbs to 0.9 and stops there ...
//     load->allowSceneActivation = true;       // the next frame the new scene replaces the old
//
// The background load is deterministic: the file is read on the first frame after the request and
// the progress climbs by kProgressStep per frame up to 0.9. Once it is there and activation is
// allowed, at the start of the next frame the current scenes are torn down, the new one starts
// (progress 1, isDone) and runs that same frame. A scene file that fails to load leaves the current
// scene running and sets the manager's error (the runner exits on it).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Forward.h"

namespace engine {

class SceneLoadOperation {
public:
    const std::string& sceneName() const { return sceneName_; }
    // 0 .. 0.9 while loading or held back, 1 once the scene is active.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string sceneName_;
    std::unique_ptr<Scene> scene_;
    int steps_ = 0;
    bool loaded_ = false;
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
};

class SceneManager {
public:
    static constexpr float kProgressStep = 0.1f;
    static constexpr float kHeldProgress = 0.9f;

    // The directory that holds "assets/" (default: the working directory), for the asset files
    // read after loading (audio). Set with the scene reader by engine::ReadScenesFrom.
    static void SetAssetRoot(std::string root);
    static const std::string& assetRoot();
    // "assets/scenes/<name>.json", the name used in messages.
    static std::string SceneDisplayPath(const std::string& name);

    // Reads a scene by name into scene (not started); false with the one message on failure.
    using SceneReader = std::function<bool(const std::string& name, Scene& scene, std::string& error)>;
    // How scene files are read by name; engine::ReadScenesFrom installs the scene loader here.
    static void SetSceneFiles(SceneReader reader);
    // Tests may replace how names are read; nullptr goes back to the scene files.
    static void SetSceneReader(SceneReader reader);
    static bool ReadScene(const std::string& name, Scene& scene, std::string& error);

    // Asset files read into a scene that is already running ("assets/levels/campaign/level016.json",
    // relative to the asset root): engine::ReadScenesFrom installs the loader here. An overlay
    // directory, when set, is looked in first (a tool trying layouts that are not shipped).
    using AssetFileReader = std::function<bool(const std::string& file, const std::string& shownAs,
                                               Scene& scene, std::string& error)>;
    static void SetAssetFiles(AssetFileReader reader);
    static void SetAssetOverlay(std::string dir);
    // The file as the overlay or the asset root holds it; empty when neither does.
    static std::string FindAssetFile(const std::string& path);
    // False with the loader's message when the file is missing or bad; nothing of it stays then.
    static bool ReadAssetFile(const std::string& path, Scene& scene, std::string& error);

    // Replaces every loaded scene with this one, started at once. Not to be called from inside a
    // scene's frame (use LoadSceneAsync there). false and the loader's message on bad data.
    static bool Load(const std::string& name, std::string& error);
    // Starts a background load that replaces the current scenes once allowed.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);

    // One frame on the already-advanced clock: background loads step and may switch scenes, then
    // every loaded scene runs its frame.
    static void Frame();

    static Scene* activeScene();
    static const std::vector<Scene*>& scenes();
    // Set when a background load met bad data; the message names the file.
    static bool failed();
    static const std::string& error();

    // Tears down every scene and forgets pending loads (runner exit, tests).
    static void UnloadAll();
    // Takes ownership of a scene built in code and makes it the only loaded one (tests).
    static Scene& Adopt(std::unique_ptr<Scene> scene);
};

} // namespace engine
