/*
 * Looks for a directory holding "assets" among the candidates in turn and builds scene paths below
 * it; nothing is cached, so each call probes the file system again.
 */
#include "app/session/AssetRoot.h"

#include <cstdlib>
#include <filesystem>

namespace {

bool HasAssets(const std::string& dir) {
    std::error_code ec;
    return std::filesystem::is_directory(std::filesystem::path(dir) / "assets", ec);
}

} // namespace

std::string FindAssetRoot() {
    if (HasAssets(".")) return ".";
    if (const char* env = std::getenv("TB_SOURCE_DIR"); env && *env && HasAssets(env)) return env;
#ifdef TB_SOURCE_DIR
    if (HasAssets(TB_SOURCE_DIR)) return TB_SOURCE_DIR;
#endif
    // With no candidate holding assets the result is still ".", not an error.
    return ".";
}

std::string ScenePath(const std::string& root, const std::string& name) {
    return (std::filesystem::path(root) / "assets" / "scenes" / (name + ".json")).string();
}
