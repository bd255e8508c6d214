#include "app/session/AssetRoot.h"

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

bool HasAssets(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "assets", ec);
}

} // namespace

std::string ProgramDirectory() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    std::error_code ec;
    const fs::path self = fs::canonical("/proc/self/exe", ec);
    if (ec) return {};
    return self.parent_path().string();
#endif
}

std::string FindAssetRoot() {
    if (const char* env = std::getenv("TB_ASSETS"); env && *env) {
        // An override that holds no assets is not passed over for another tree: the loader then
        // names the file it could not read under it.
        fs::path given = fs::path(env).lexically_normal();
        if (given.filename().empty()) given = given.parent_path(); // "DIR/"
        if (!HasAssets(given) && given.filename() == "assets") return given.parent_path().string();
        return given.string();
    }
    const std::string program = ProgramDirectory();
    if (!program.empty()) {
        const fs::path installed = fs::path(program) / ".." / "share" / "tetherblade";
        if (HasAssets(installed)) return installed.lexically_normal().string();
        // Nothing found: the program's folder still, so that the message names where it looked.
        return program;
    }
    return "."; // the web build's files, preloaded at the root of its file system
}

std::string ScenePath(const std::string& root, const std::string& name) {
    return (std::filesystem::path(root) / "assets" / "scenes" / (name + ".json")).string();
}
