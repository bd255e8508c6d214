// Fuzz target: any bytes as scene text into a fresh scene. The loader must return (ok or one
// message) without crashing, leaking or throwing. Includes are read from the source tree, so that
// the shipped scenes and their files load as they do in the game.
//
// Inputs may be as long as the largest shipped asset and nest past the loader's depth limit; the
// shipped scenes and levels seed the corpus. Both are added here to the flags the fuzzer is given
// (unless given there), so that every way of running the target fuzzes the same inputs.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/SceneLoader.h"
#include "engine/scene/Scene.h"

namespace {

constexpr const char* kMaxLen = "-max_len=131072";

std::vector<std::string> g_args;
std::vector<char*> g_argv;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    bool hasMaxLen = false;
    bool fuzzingADirectory = false;
    for (int i = 1; i < *argc; ++i) {
        const char* arg = (*argv)[i];
        if (std::strncmp(arg, "-max_len=", 9) == 0) hasMaxLen = true;
        // The first directory given is where new inputs go; the shipped ones are only read.
        if (arg[0] != '-' && std::filesystem::is_directory(arg)) fuzzingADirectory = true;
    }
    g_args.assign(*argv, *argv + *argc);
    if (!hasMaxLen) g_args.emplace_back(kMaxLen);
    if (fuzzingADirectory) {
        g_args.push_back(TB_SOURCE_DIR "/assets/scenes");
        g_args.push_back(TB_SOURCE_DIR "/assets/levels");
    }
    for (std::string& a : g_args)
        g_argv.push_back(a.data());
    g_argv.push_back(nullptr);
    *argc = static_cast<int>(g_args.size());
    *argv = g_argv.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Scene scene("fuzz");
    engine::LoadOptions options;
    options.assetRoot = TB_SOURCE_DIR;
    const engine::LoadResult result = engine::LoadSceneText(text, scene, "fuzz.json", options);
    if (!result.ok && result.error.empty()) __builtin_trap(); // a failure always says why
    return 0;
}
