// Loading authored scenes: assets/scenes/<name>.json (comments allowed) with named layers, the
// collision matrix, assets, templates and the object tree with components and their described
// fields. Bad data is rejected with one message naming the file, the JSON path and what is wrong:
//   assets/scenes/game.json: /objects/3/components/0/fields/healthPoint: expected an integer, got "two"
// The loader never crashes or throws on any input.
//
// The scene file (every key optional):
//   {
//     "layers": ["Default", "Player", "Blade", "Obstacle"],   // layer i is the i-th name; "Default"
//                                                            // is layer 0 (added when left out), <= 32
//     "collision": {"ignore": [["Blade", "Blade"], ["Player", "Blade"]]},  // pairs that never touch;
//                                                            // every other pair collides
//     "assets": [ <asset> or {"include": "assets/levels/level01.json"}, ... ],
//     "templates": [ <object>, ... ],   // never active; copied at run time; referenced as "@Name"
//     "objects": [ <object>, ... ]      // the scene tree
//   }
//   <asset>  = {"type": "Material", "name": "Ground", "fields": {...}}
//              One per type and name; a pointer field to an asset type is authored as the name.
//   include  = {"include": "assets/levels/level01.json"} in "assets" names a file holding one
//              <asset> or an array of <asset>/include entries; in "templates", "objects" or
//              "children" a file holding one <object> or an array of <object>/include entries,
//              placed there. The path is relative to the directory that holds assets/ (so it
//              reads "assets/...", whichever file includes it); no "..", no absolute paths, .json
//              only, and with every link resolved still inside that directory. Messages about an
//              included file name that file and its own JSON pointer.
//   <object> = {"name": "Player",               // required; no '/'
//               "layer": "Player",              // default "Default"
//               "tag": "Player",                // default "Untagged"
//               "active": true,                 // default true
//               "position": [0, 0, 0],          // local, default [0, 0, 0]
//               "rotation": [0, 90, 0],         // local, Euler degrees, default [0, 0, 0]
//               "scale": [1, 1, 1],             // local, default [1, 1, 1]
//               "components": [{"type": "PlayerController", "enabled": true, "fields": {...}}],
//               "children": [<object>, ...]}
//   A placed copy of a template, among "objects" only:
//              {"prefab": "@Gate", "name": "Gate1", "position": [...], ...}   // name, layer, tag,
//              active, position, rotation and scale override the template's; no components or
//              children. Copies are made after every field is loaded, so nothing can point into one,
//              and they come after their authored siblings.
//
// Field values (see engine/data/Codecs.h): integers, numbers, booleans, strings, [x, y] / [x, y, z]
// vectors, rotations as [x, y, z] Euler degrees, colours [r, g, b, a] (0..1), 8-bit colours
// [r, g, b, a] (0..255), enums by name (flag enums as a list of names), layer masks as lists of
// layer names, records as objects, lists as arrays. References: an object, transform or component
// as the object's path from the scene root ("/Level/Finish/Gauntlet") or inside a template
// ("@Enemy" or "@Enemy/Body"; a component pointer takes the first matching component on that
// object); an asset by its name; null for none. Every object, template and asset exists before
// any field is read, so references resolve whatever the order in the file.
//
// Limits, each failing with its message: arrays and objects nest at most 512 deep in one file,
// objects 128 deep and includes 8 deep; a file is at most 16 MB; one scene reads at most 1000
// includes and 64 MB and makes at most 20000 objects and templates.
//
// Missing fields keep the values the component constructs. A second instance of a singleton
// component type among the scene's objects is an error. On failure the scene holds whatever was
// built so far and is to be thrown away.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Forward.h"

namespace engine {

struct LoadResult {
    bool ok = false;
    std::string error; // the one message when !ok
    // The files read through includes ("assets/levels/level01.json"), in the order read.
    std::vector<std::string> includes;
};

struct LoadOptions {
    // The directory that holds "assets/", for includes; empty: the working directory.
    std::string assetRoot;
    // The fuzzer reads no files.
    bool allowIncludes = true;
};

// Loads the file into an empty scene (not started). displayPath is the name used in messages; when
// path ends with it, the rest of path is the asset root for includes.
LoadResult LoadSceneFile(const std::string& path, Scene& scene, const std::string& displayPath = "");
// Same from text already in memory (tests, the fuzzer).
LoadResult LoadSceneText(const std::string& text, Scene& scene, const std::string& displayPath);
LoadResult LoadSceneText(const std::string& text, Scene& scene, const std::string& displayPath,
                         const LoadOptions& options);
// The scene called name: <assetRoot>/assets/scenes/<name>.json, includes read below assetRoot.
// Names come from authored data too: one with "..", an empty segment or a leading '/', or whose
// file is a link out of assets/scenes/, is refused.
LoadResult LoadNamedScene(const std::string& assetRoot, const std::string& name, Scene& scene);

// Reads one asset file (a level layout) into a scene that is already loaded and running: its
// references resolve among that scene's templates, objects and assets, and its messages name the
// file as shownAs. On failure nothing of the file stays in the scene.
LoadResult LoadAssetFile(const std::string& file, const std::string& shownAs, Scene& scene);

// Makes the scene manager read scenes by name with LoadNamedScene from assetRoot, and records
// assetRoot for the other asset files. The entry points call this once at start-up.
void ReadScenesFrom(const std::string& assetRoot);

} // namespace engine
