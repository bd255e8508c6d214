// Loading authored scenes: assets/scenes/<name>.json (comments allowed) with named layers, the
// collision matrix, assets, templates and the object tree with components and their described
// fields. Bad data is rejected with one message naming the file, the JSON path and what is wrong:
//   assets/scenes/game.json: /objects/3/components/0/healthPoint: expected an integer, got "two"
// The loader never crashes on any input.
#pragma once

#include <string>

#include "engine/scene/Forward.h"

namespace engine {

struct LoadResult {
    bool ok = false;
    std::string error; // the one message when !ok
};

// Loads the file into an empty scene (not started). displayPath is the name used in messages.
LoadResult LoadSceneFile(const std::string& path, Scene& scene, const std::string& displayPath = "");
// Same from text already in memory (tests, the fuzzer).
LoadResult LoadSceneText(const std::string& text, Scene& scene, const std::string& displayPath);

} // namespace engine
