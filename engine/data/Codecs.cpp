// The parts of the field codecs that need the scene types in full: reference resolution, layer
// names, described structs and the load context's messages.
#include "engine/data/Codecs.h"

#include <algorithm>

#include "engine/scene/Asset.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

std::string EscapePointerSegment(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string Quoted(const std::string& s) {
    return DescribeJson(Json(s));
}

bool IsTemplateRoot(const Object& root) {
    const auto& templates = root.scene().templates();
    return std::find(templates.begin(), templates.end(), &root) != templates.end();
}

} // namespace

// ------------------------------------------------------------------ LoadContext

std::string LoadContext::Pointer() const {
    std::string p;
    for (const std::string& s : path_) {
        p += '/';
        p += EscapePointerSegment(s);
    }
    return p;
}

bool LoadContext::Fail(const std::string& what) {
    if (failed_) return false;
    failed_ = true;
    const std::string pointer = Pointer();
    error_ = pointer.empty() ? file_ + ": " + what : file_ + ": " + pointer + ": " + what;
    return false;
}

bool LoadContext::Expected(const std::string& kind, const Json& got) {
    return Fail("expected " + kind + ", got " + DescribeJson(got));
}

namespace {

// The compact text of a number, boolean, null or string; a long string is cut first, since only
// its start is shown.
std::string ScalarText(const Json& value, size_t room) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if (s.size() > room)
            return Json(s.substr(0, room)).dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

std::string DescribeJson(const Json& value) {
    // Written as the compact dump would be, with an explicit stack instead of recursion (values may
    // nest deeply) and stopping once there is enough to show.
    constexpr size_t kMax = 60;
    struct Open {
        const Json* container;
        Json::const_iterator next;
    };
    std::string text;
    std::vector<Open> stack;
    const Json* item = &value;
    try {
        while (text.size() <= kMax) {
            if (item) {
                if (item->is_structured()) {
                    text += item->is_array() ? '[' : '{';
                    stack.push_back({item, item->cbegin()});
                } else {
                    text += ScalarText(*item, kMax + 1);
                }
                item = nullptr;
            }
            if (stack.empty()) break;
            Open& top = stack.back();
            if (top.next == top.container->cend()) {
                text += top.container->is_array() ? ']' : '}';
                stack.pop_back();
                continue;
            }
            if (top.next != top.container->cbegin()) text += ',';
            if (top.container->is_object()) text += ScalarText(Json(top.next.key()), kMax + 1) + ':';
            item = &top.next.value();
            ++top.next;
        }
    } catch (...) {
        text = "?";
    }
    if (text.size() > kMax) {
        size_t cut = kMax;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u)
            --cut;
        text = text.substr(0, cut) + "...";
    }
    return text;
}

// ------------------------------------------------------------------ references

bool LoadObjectRef(const Json& j, Object*& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) return ctx.Expected("an object path", j);
    const std::string& path = j.get_ref<const std::string&>();
    Object* found = nullptr;
    if (!path.empty() && path[0] == '@') {
        const std::string_view rest = std::string_view(path).substr(1);
        const size_t slash = rest.find('/');
        if (Object* root = ctx.scene().FindTemplate(rest.substr(0, slash))) {
            if (slash == std::string_view::npos) {
                found = root;
            } else if (Transform* t = root->transform().Find(rest.substr(slash + 1))) {
                found = &t->object();
            }
        }
    } else {
        found = ctx.scene().Find(path);
    }
    if (!found) return ctx.Fail("no object at path " + Quoted(path));
    out = found;
    return true;
}

bool LoadTransformRef(const Json& j, Transform*& out, LoadContext& ctx) {
    Object* o = nullptr;
    if (!LoadObjectRef(j, o, ctx)) return false;
    out = o ? &o->transform() : nullptr;
    return true;
}

bool LoadComponentRef(const Json& j, Component*& out, LoadContext& ctx, bool (*matches)(const Component*),
                      const std::string& typeName) {
    Object* o = nullptr;
    if (!LoadObjectRef(j, o, ctx)) return false;
    if (!o) {
        out = nullptr;
        return true;
    }
    for (const auto& c : o->components())
        if (matches(c.get())) {
            out = c.get();
            return true;
        }
    return ctx.Fail("no " + typeName + " on object " + Quoted(j.get<std::string>()));
}

bool LoadAssetRef(const Json& j, Asset*& out, LoadContext& ctx, bool (*matches)(const Asset*),
                  const std::string& typeName) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) return ctx.Expected("an asset name", j);
    const std::string& name = j.get_ref<const std::string&>();
    for (const auto& a : ctx.scene().assets())
        if (a->name == name && matches(a.get())) {
            out = a.get();
            return true;
        }
    return ctx.Fail("no " + typeName + " named " + Quoted(name));
}

Json DumpObjectRef(const Object* object) {
    if (!object) return nullptr;
    const Transform* t = &object->transform();
    while (t->parent())
        t = t->parent();
    const Object& root = t->object();
    if (IsTemplateRoot(root)) {
        std::string rest = object->path().substr(root.name().size() + 1);
        return "@" + root.name() + rest;
    }
    return object->path();
}

Json DumpTransformRef(const Transform* transform) {
    return transform ? DumpObjectRef(&transform->object()) : nullptr;
}

Json DumpComponentRef(const Component* component) {
    return component ? DumpObjectRef(&component->object()) : nullptr;
}

Json DumpAssetRef(const Asset* asset) {
    return asset ? Json(asset->name) : Json(nullptr);
}

// ------------------------------------------------------------------ layers

bool LoadLayerMask(const Json& j, LayerMask& out, LoadContext& ctx) {
    if (!j.is_array()) return ctx.Expected("a list of layer names", j);
    uint32_t bits = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        LoadContext::Scope at(ctx, i);
        if (!j[i].is_string()) return ctx.Expected("a layer name", j[i]);
        const std::string& name = j[i].get_ref<const std::string&>();
        const int layer = ctx.scene().LayerFromName(name);
        if (layer < 0 || layer >= 32) return ctx.Fail("unknown layer " + Quoted(name));
        bits |= 1u << layer;
    }
    out.bits = bits;
    return true;
}

Json DumpLayerMask(const LayerMask& mask, const DumpContext& ctx) {
    Json list = Json::array();
    for (int i = 0; i < 32; ++i) {
        if (!mask.Contains(i)) continue;
        std::string name = ctx.scene ? ctx.scene->LayerToName(i) : std::string();
        if (name.empty())
            list.push_back(i);
        else
            list.push_back(name);
    }
    return list;
}

// ------------------------------------------------------------------ described structs

bool LoadDescribed(const Json& j, void* owner, const std::vector<FieldInfo>& fields, LoadContext& ctx,
                   const std::string& ownerName) {
    if (!j.is_object()) return ctx.Expected("an object", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        LoadContext::Scope at(ctx, it.key());
        const FieldInfo* field = nullptr;
        for (const FieldInfo& f : fields)
            if (f.name == it.key()) {
                field = &f;
                break;
            }
        if (!field)
            return ctx.Fail("unknown field " + Quoted(it.key()) +
                            (ownerName.empty() ? "" : " of " + ownerName));
        if (!field->load(it.value(), owner, ctx)) {
            if (!ctx.failed()) ctx.Fail("bad value for " + field->name);
            return false;
        }
    }
    return true;
}

Json DumpDescribed(const void* owner, const std::vector<FieldInfo>& fields, DumpContext& ctx) {
    Json out = Json::object();
    for (const FieldInfo& f : fields)
        f.dump(owner, out[f.name], ctx);
    return out;
}

void CopyDescribed(const void* src, void* dst, const std::vector<FieldInfo>& fields, const CopyContext& ctx) {
    for (const FieldInfo& f : fields)
        f.copy(src, dst, ctx);
}

} // namespace engine
