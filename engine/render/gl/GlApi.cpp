// Storage and loading of the OpenGL entry points declared in GlApi.h.
#include "engine/render/gl/GlApi.h"

namespace engine::gl {

// Each pointer is null until loaded, so calling one earlier would jump through null.
#define TB_GL_DEFINE(ret, name, params) PFN_##name name = nullptr;
TB_GL_FUNCTIONS(TB_GL_DEFINE)
TB_GL_TARGET_FUNCTIONS(TB_GL_DEFINE)
#undef TB_GL_DEFINE

namespace {
bool g_targetLoaded = false;
}

const char* LoadFunctions(void* (*getProc)(const char* name)) {
#define TB_GL_LOAD(ret, name, params)                                                                        \
    name = reinterpret_cast<PFN_##name>(getProc("gl" #name));                                                \
    if (!name) return "gl" #name;
    // The first lookup that fails returns from here; pointers before it keep their new values,
    // those after it stay as they were.
    TB_GL_FUNCTIONS(TB_GL_LOAD)
    return nullptr;
}

const char* LoadTargetFunctions(void* (*getProc)(const char* name)) {
    // Cleared first, so a failed reload also reports false.
    g_targetLoaded = false;
    TB_GL_TARGET_FUNCTIONS(TB_GL_LOAD)
#undef TB_GL_LOAD
    g_targetLoaded = true;
    return nullptr;
}

bool TargetFunctionsLoaded() {
    return g_targetLoaded;
}

} // namespace engine::gl
