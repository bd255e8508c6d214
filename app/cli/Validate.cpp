#include "app/cli/Validate.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>
#include <vector>

#include "engine/data/SceneLoader.h"
#include "engine/scene/Scene.h"

namespace fs = std::filesystem;

namespace {

// Every .json file below dir, as a path relative to it with '/' separators, sorted.
std::vector<std::string> JsonFiles(const fs::path& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        files.push_back(it->path().lexically_relative(dir).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int RunValidate(const std::string& assetsDir) {
    std::error_code ec;
    const fs::path dir = fs::path(assetsDir).lexically_normal();
    if (!fs::is_directory(dir, ec)) {
        std::cerr << "tetherblade: validate: no such directory: " << assetsDir << "\n";
        return 1;
    }
    // Messages name files as the game does ("assets/scenes/game.json"), relative to the folder
    // that holds assets/; includes are resolved from there too.
    fs::path root = dir.has_filename() ? dir.parent_path() : dir.parent_path().parent_path();
    if (root.empty()) root = ".";
    const std::string prefix =
        dir.has_filename() ? dir.filename().string() : dir.parent_path().filename().string();

    bool allGood = true;
    std::set<std::string> included;
    std::vector<std::string> files = JsonFiles(dir);
    int scenes = 0;
    for (const std::string& rel : files) {
        if (rel.rfind("scenes/", 0) != 0 || rel.find('/', 7) != std::string::npos) continue;
        ++scenes;
        const std::string display = prefix + "/" + rel;
        engine::Scene scene(rel);
        const engine::LoadResult result = engine::LoadSceneFile((dir / rel).string(), scene, display);
        if (result.ok) {
            std::cout << "ok " << display << "\n";
            included.insert(result.includes.begin(), result.includes.end());
        } else {
            std::cout << result.error << "\n";
            allGood = false;
        }
    }
    if (scenes == 0) {
        std::cout << prefix << "/scenes: no scene files\n";
        allGood = false;
    }
    for (const std::string& rel : files) {
        if (rel.rfind("scenes/", 0) == 0 && rel.find('/', 7) == std::string::npos) continue;
        const std::string display = prefix + "/" + rel;
        if (included.count(display)) {
            std::cout << "ok " << display << "\n";
            continue;
        }
        engine::Scene scene(rel);
        engine::LoadOptions options;
        options.assetRoot = root.string();
        const engine::LoadResult result =
            engine::LoadAssetFile((dir / rel).string(), scene, display, options);
        if (result.ok) {
            std::cout << "ok " << display << "\n";
        } else {
            std::cout << result.error << "\n";
            allGood = false;
        }
    }
    return allGood ? 0 : 1;
}
