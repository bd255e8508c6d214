// What the browser tests ask the running page, the way the headless runner's "dump" command asks
// a run: tb_probe(name) logs one console line "probe NAME {json}" with the named object's world
// placement, active flag and components (or "probe NAME missing"). Called from the page as
// Module.ccall("tb_probe", null, ["string"], [name]) between frames; it changes nothing.
#include <emscripten/emscripten.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/data/Dump.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoading.h"

extern "C" EMSCRIPTEN_KEEPALIVE void tb_probe(const char* name) {
    const std::string wanted = name ? name : "";
    for (engine::Scene* scene : engine::SceneManager::scenes()) {
        if (engine::Object* object = scene->FindObjectByName(wanted)) {
            engine::Log::Engine("probe " + wanted + " " + engine::DumpObject(*object).dump());
            return;
        }
    }
    engine::Log::Engine("probe " + wanted + " missing");
}
