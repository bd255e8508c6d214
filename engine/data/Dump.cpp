/*
 * Turns live components and objects into JSON through the field codecs: an object dump nests one
 * component dump per component, and both hand the codecs a DumpContext carrying the scene.
 */
#include "engine/data/Dump.h"

#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

Json DumpComponent(const Component& component) {
    DumpContext ctx;
    ctx.scene = &component.scene();
    Json out;
    DumpDescribed(static_cast<const void*>(&component), component.type().fields, out, ctx);
    return out;
}

Json DumpObject(Object& object) {
    DumpContext ctx;
    ctx.scene = &object.scene();
    Json components = Json::object();
    for (const auto& c : object.components()) {
        std::string key = c->type().name;
        // A third component of one type finds both the plain name and "(2)" taken, so n stops at
        // 3.
        for (int n = 2; components.contains(key); ++n)
            key = c->type().name + " (" + std::to_string(n) + ")";
        components[key] = DumpComponent(*c);
    }
    Json out = Json::object();
    FieldCodec<Vec3>::Dump(object.transform().position(), out["position"], ctx);
    FieldCodec<Quat>::Dump(object.transform().rotation(), out["rotation"], ctx);
    out["active"] = object.activeInScene();
    out["components"] = std::move(components);
    return out;
}

} // namespace engine
