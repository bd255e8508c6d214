// Fuzz target: any bytes as scene text into a fresh scene. The loader must return (ok or one
// message) without crashing, leaking or throwing; it reads no include files here.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/data/SceneLoader.h"
#include "engine/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Scene scene("fuzz");
    engine::LoadOptions options;
    options.allowIncludes = false;
    const engine::LoadResult result = engine::LoadSceneText(text, scene, "fuzz.json", options);
    if (!result.ok && result.error.empty()) __builtin_trap(); // a failure always says why
    return 0;
}
