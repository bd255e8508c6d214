#include "app/cli/Validate.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "app/cli/MediaCheck.h"
#include "engine/data/Fields.h"
#include "engine/data/SceneLoader.h"
#include "engine/locale/StringTableFile.h"
#include "engine/scene/Scene.h"

namespace fs = std::filesystem;

namespace {

// Every file below dir with one of the extensions, as a path relative to it with '/' separators,
// sorted.
std::vector<std::string> FilesEndingIn(const fs::path& dir, const std::vector<std::string>& extensions) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string extension = it->path().extension().string();
        if (!it->is_regular_file(ec) ||
            std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
            continue;
        files.push_back(it->path().lexically_relative(dir).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// True when the file holds an object or a list of objects (named, without an asset type).
bool HoldsObjects(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    try {
        const engine::Json doc = engine::Json::parse(text.str(), nullptr, true, true);
        const engine::Json& first = doc.is_array() && !doc.empty() ? doc[0] : doc;
        return first.is_object() && first.contains("name") && !first.contains("type");
    } catch (...) {
        return false;
    }
}

// A string table (strings/<language>.json) or the language list (strings/languages.json); a table
// must carry every id of the English table and no other.
bool ValidStrings(const fs::path& dir, const std::string& rel, const std::string& display,
                  std::ostream& out) {
    std::string error;
    const std::string name = fs::path(rel).stem().string();
    if (name == "languages") {
        std::vector<std::string> languages;
        if (!engine::ReadLanguageList((dir / rel).string(), languages, error)) {
            out << display << error.substr(error.find(": ")) << "\n";
            return false;
        }
        return true;
    }
    engine::locale::StringTable table, english;
    if (!engine::ReadStringTable((dir / rel).string(), name, table, error) ||
        !engine::ReadStringTable((dir / "strings/en.json").string(), "en", english, error)) {
        out << error << "\n";
        return false;
    }
    for (const auto& [id, entry] : english.entries)
        if (!table.Find(id)) {
            out << display << ": /" << id << ": missing (the English table has it)\n";
            return false;
        }
    for (const auto& [id, entry] : table.entries)
        if (!english.Find(id)) {
            out << display << ": /" << id << ": not in the English table\n";
            return false;
        }
    return true;
}

} // namespace

int RunValidate(const std::string& assetsDir) {
    return RunValidate(assetsDir, std::cout);
}

int RunValidate(const std::string& assetsDir, std::ostream& out) {
    std::error_code ec;
    const fs::path dir = fs::path(assetsDir).lexically_normal();
    if (!fs::is_directory(dir, ec)) {
        out << "tetherblade: validate: no such directory: " << assetsDir << "\n";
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
    std::vector<std::string> files = FilesEndingIn(dir, {".json"});
    int scenes = 0;
    // The game scene stays loaded: the campaign's level files are read into it, as the game does.
    std::unique_ptr<engine::Scene> game;
    for (const std::string& rel : files) {
        if (rel.rfind("scenes/", 0) != 0 || rel.find('/', 7) != std::string::npos) continue;
        ++scenes;
        const std::string display = prefix + "/" + rel;
        auto loaded = std::make_unique<engine::Scene>(rel);
        engine::Scene& scene = *loaded;
        const engine::LoadResult result = engine::LoadSceneFile((dir / rel).string(), scene, display);
        if (result.ok && rel == "scenes/game.json") game = std::move(loaded);
        if (result.ok) {
            out << "ok " << display << "\n";
            included.insert(result.includes.begin(), result.includes.end());
        } else {
            out << result.error << "\n";
            allGood = false;
        }
    }
    if (scenes == 0) {
        out << prefix << "/scenes: no scene files\n";
        allGood = false;
    }
    for (const std::string& rel : files) {
        if (rel.rfind("scenes/", 0) == 0 && rel.find('/', 7) == std::string::npos) continue;
        const std::string display = prefix + "/" + rel;
        if (rel.rfind("strings/", 0) == 0) {
            const bool ok = ValidStrings(dir, rel, display, out);
            if (ok) out << "ok " << display << "\n";
            allGood = allGood && ok;
            continue;
        }
        if (included.count(display)) {
            out << "ok " << display << "\n";
            continue;
        }
        if (rel.rfind("levels/campaign/", 0) == 0) {
            const engine::LoadResult result =
                game ? engine::LoadAssetFile((dir / rel).string(), display, *game)
                     : engine::LoadResult{false, display + ": no game scene to read the level into", {}};
            out << (result.ok ? "ok " + display : result.error) << "\n";
            allGood = allGood && result.ok;
            continue;
        }
        // A file no scene includes is read as a scene would include it: among "assets" when it
        // holds assets, among "objects" when it holds objects.
        const char* list = HoldsObjects((dir / rel).string()) ? "objects" : "assets";
        const std::string text =
            std::string("{\"") + list + "\": [{\"include\": " + engine::Json(display).dump() + "}]}";
        engine::Scene scene(rel);
        engine::LoadOptions options;
        options.assetRoot = root.string();
        const engine::LoadResult result = engine::LoadSceneText(text, scene, display, options);
        if (result.ok) {
            out << "ok " << display << "\n";
        } else {
            out << result.error << "\n";
            allGood = false;
        }
    }
    // Every picture and sound is decoded as the game would decode it.
    for (const std::string& rel : FilesEndingIn(dir, {".png", ".wav"})) {
        const std::string display = prefix + "/" + rel;
        std::string error;
        const bool ok = fs::path(rel).extension() == ".png" ? CheckImageFile((dir / rel).string(), error)
                                                            : CheckSoundFile((dir / rel).string(), error);
        if (ok) {
            out << "ok " << display << "\n";
        } else {
            out << display << ": " << error << "\n";
            allGood = false;
        }
    }
    return allGood ? 0 : 1;
}
