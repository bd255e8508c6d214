// The parts of the field codecs that need the scene types in full: reference resolution, layer
// names, described structs and the load context's messages.
#include "engine/data/Codecs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/scene/Asset.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Escapes a key as JSON Pointer requires, so that a slash inside a key does not look like a new
// level: "a/b~c" becomes "a~1b~0c". Working character by character keeps the "~" of an inserted
// "~1" from being escaped again.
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

// Going through DescribeJson escapes quotes and control characters in the name and cuts a very
// long one.
std::string Quoted(const std::string& s) {
    return DescribeJson(Json(s));
}

// Compares addresses, not names, so a scene object that shares a template's name is not taken for
// the template.
bool IsTemplateRoot(const Object& root) {
    const auto& templates = root.scene().templates();
    return std::find(templates.begin(), templates.end(), &root) != templates.end();
}

} // namespace

// ------------------------------------------------------------------ LoadContext

std::string LoadContext::Pointer() const {
    // With no open scope the result is empty, which Fail uses to leave the pointer out of the
    // message.
    std::string p;
    for (const std::string& s : path_) {
        p += '/';
        p += EscapePointerSegment(s);
    }
    return p;
}

// The first failure wins: the innermost loader reports first, with the most exact pointer, and
// reports from its callers are ignored. The pointer is read right away, while the scopes that make
// up path_ are still open. The result is false in every case, so that a loader can write "return
// ctx.Fail(...)".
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
        // The cut counts bytes and may split a character; the replace handler then writes a
        // replacement character where a strict dump would throw.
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
    // A container whose opening bracket is written, and the child to write next. When next reaches
    // the end, the closing bracket is due.
    struct Open {
        const Json* container;
        Json::const_iterator next;
    };
    std::string text;
    std::vector<Open> stack;
    // The value to write next; null means that the container on top of the stack goes on. For
    // [1,{"a":2}] the loop writes "[", then "1", then ",{", then "a" with its 2, and closes both
    // containers as their iterators run out.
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
            // A comma goes before each child except the first, so none is left trailing at the
            // closing bracket.
            if (top.next != top.container->cbegin()) text += ',';
            if (top.container->is_object()) text += ScalarText(Json(top.next.key()), kMax + 1) + ':';
            item = &top.next.value();
            // Stepping on before the child is written means that, once a nested container is
            // popped, its parent carries on with the next sibling.
            ++top.next;
        }
    } catch (...) {
        // This text is used to build error messages, so a failure here gives a placeholder and
        // does not replace the error being reported.
        text = "?";
    }
    if (text.size() > kMax) {
        // Moves the cut back to the start of a character. If a three-byte character fills bytes 59
        // to 61, byte 60 is a continuation byte, so the cut becomes 59 and the character is
        // dropped whole.
        size_t cut = kMax;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u)
            --cut;
        text = text.substr(0, cut) + "...";
    }
    return text;
}

// ------------------------------------------------------------------ references

bool LoadObjectRef(const Json& j, Object*& out, LoadContext& ctx) {
    // Null is a valid value and clears the reference. On failure out keeps what it had.
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) return ctx.Expected("an object path", j);
    const std::string& path = j.get_ref<const std::string&>();
    Object* found = nullptr;
    // A leading "@" selects a template: "@Enemy/Gun" looks up template "Enemy" and then "Gun"
    // below it, while "@Enemy" alone is the template's root. Any other text is looked up as a path
    // in the scene.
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

// Resolves the object first and then takes the first of its components that matches accepts, so
// the order of components decides when several fit. An object without one is an error, unlike a
// null reference.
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
    // Here j is certainly a string: LoadObjectRef has refused other kinds, and null returned
    // above.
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
    // Name and type must both fit, so assets of different types can share a name; among equals the
    // first in the scene's list is taken.
    for (const auto& a : ctx.scene().assets())
        if (a->name == name && matches(a.get())) {
            out = a.get();
            return true;
        }
    return ctx.Fail("no " + typeName + " named " + Quoted(name));
}

// Writes the form LoadObjectRef reads. The walk to the topmost parent is needed because only the
// root shows whether the object belongs to a template.
void DumpObjectRef(const Object* object, Json& out) {
    if (!object) {
        out = nullptr;
        return;
    }
    const Transform* t = &object->transform();
    while (t->parent())
        t = t->parent();
    const Object& root = t->object();
    if (IsTemplateRoot(root)) {
        // Takes off the root's name and one character before it, which relies on path() starting
        // with a separator: "/Enemy/Gun" leaves "/Gun" and gives "@Enemy/Gun", and the root itself
        // leaves nothing.
        std::string rest = object->path().substr(root.name().size() + 1);
        out = "@" + root.name() + rest;
        return;
    }
    out = object->path();
}

void DumpTransformRef(const Transform* transform, Json& out) {
    DumpObjectRef(transform ? &transform->object() : nullptr, out);
}

// Only the object's path is written, not which of its components is meant; loading finds the
// component again by its type.
void DumpComponentRef(const Component* component, Json& out) {
    DumpObjectRef(component ? &component->object() : nullptr, out);
}

void DumpAssetRef(const Asset* asset, Json& out) {
    out = asset ? Json(asset->name) : Json(nullptr);
}

// ------------------------------------------------------------------ plain kinds

namespace {

bool ReadFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    // Checked before the cast, because converting a double beyond the float range is undefined.
    // 1e39 is refused here, although it is a valid double.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(v);
    return true;
}

// Reads an array of exactly n finite numbers (or n or n+1 when optionalLast).
bool ReadNumbers(const Json& j, float* out, size_t n, bool optionalLast = false) {
    if (!j.is_array()) return false;
    const size_t size = j.size();
    // When the last number is left out, its place in out is not written, so the caller has to fill
    // in the default first.
    if (size != n && !(optionalLast && size == n - 1)) return false;
    // A bad entry can leave out partly written. The codecs therefore read into a local array and
    // assign their result only after success.
    for (size_t i = 0; i < size; ++i)
        if (!ReadFloat(j[i], out[i])) return false;
    return true;
}

// Numbers that are not finite become null, as JSON has no notation for them.
void NumbersJson(const float* v, size_t n, Json& out) {
    out = Json::array();
    // -0 dumps as 0, so that a dump does not depend on how a value was reached.
    for (size_t i = 0; i < n; ++i)
        out.push_back(std::isfinite(v[i]) ? Json(v[i] == 0.0f ? 0.0f : v[i]) : Json(nullptr));
}

} // namespace

bool FieldCodec<int32_t>::Load(const Json& j, int32_t& out, LoadContext& ctx) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    constexpr const char* inRange = "an integer from -2147483648 to 2147483647";
    // The unsigned case must come first, since is_number_integer is true for unsigned values too.
    // Read as int64_t, 18446744073709551615 would turn into -1 and pass the range check.
    if (j.is_number_unsigned()) {
        const uint64_t v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(hi)) return ctx.Expected(inRange, j);
        out = static_cast<int32_t>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (v < lo || v > hi) return ctx.Expected(inRange, j);
        out = static_cast<int32_t>(v);
        return true;
    }
    if (j.is_number_float()) {
        // 3.0 is accepted as 3; 2.5 is not an integer.
        const double v = j.get<double>();
        // 2.5 gets the general message and 3000000000.0 the one that names the range. Both tests
        // come before the cast, which is undefined for a double that does not fit.
        if (!std::isfinite(v) || v != std::floor(v)) return ctx.Expected(Expected(), j);
        if (v < static_cast<double>(lo) || v > static_cast<double>(hi)) return ctx.Expected(inRange, j);
        out = static_cast<int32_t>(v);
        return true;
    }
    return ctx.Expected(Expected(), j);
}
void FieldCodec<int32_t>::Dump(const int32_t& v, Json& out, DumpContext&) {
    out = v;
}

bool FieldCodec<float>::Load(const Json& j, float& out, LoadContext& ctx) {
    // A number that fails, such as 1e39, gets its own message, so that the user is not told to
    // supply a number where one already stands.
    if (j.is_number() && !ReadFloat(j, out)) return ctx.Expected("a finite number", j);
    return ReadFloat(j, out) || ctx.Expected(Expected(), j);
}
void FieldCodec<float>::Dump(const float& v, Json& out, DumpContext&) {
    out = std::isfinite(v) ? Json(v) : Json(nullptr);
}

bool FieldCodec<bool>::Load(const Json& j, bool& out, LoadContext& ctx) {
    if (!j.is_boolean()) return ctx.Expected(Expected(), j);
    out = j.get<bool>();
    return true;
}
void FieldCodec<bool>::Dump(const bool& v, Json& out, DumpContext&) {
    out = v;
}

bool FieldCodec<std::string>::Load(const Json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) return ctx.Expected(Expected(), j);
    out = j.get<std::string>();
    return true;
}
void FieldCodec<std::string>::Dump(const std::string& v, Json& out, DumpContext&) {
    out = v;
}

bool FieldCodec<Vec2>::Load(const Json& j, Vec2& out, LoadContext& ctx) {
    float v[2];
    if (!ReadNumbers(j, v, 2)) return ctx.Expected(Expected(), j);
    out = Vec2(v[0], v[1]);
    return true;
}
void FieldCodec<Vec2>::Dump(const Vec2& v, Json& out, DumpContext&) {
    NumbersJson(&v.x, 2, out);
}

bool FieldCodec<Vec3>::Load(const Json& j, Vec3& out, LoadContext& ctx) {
    float v[3];
    if (!ReadNumbers(j, v, 3)) return ctx.Expected(Expected(), j);
    out = Vec3(v[0], v[1], v[2]);
    return true;
}
void FieldCodec<Vec3>::Dump(const Vec3& v, Json& out, DumpContext&) {
    const float a[3] = {v.x, v.y, v.z};
    NumbersJson(a, 3, out);
}

bool FieldCodec<Vec4>::Load(const Json& j, Vec4& out, LoadContext& ctx) {
    float v[4];
    if (!ReadNumbers(j, v, 4)) return ctx.Expected(Expected(), j);
    out = Vec4(v[0], v[1], v[2], v[3]);
    return true;
}
void FieldCodec<Vec4>::Dump(const Vec4& v, Json& out, DumpContext&) {
    const float a[4] = {v.x, v.y, v.z, v.w};
    NumbersJson(a, 4, out);
}

// The JSON form is three Euler angles in degrees, not the four components; Dump converts back the
// same way.
bool FieldCodec<Quat>::Load(const Json& j, Quat& out, LoadContext& ctx) {
    float v[3];
    if (!ReadNumbers(j, v, 3)) return ctx.Expected(Expected(), j);
    out = EulerDegrees(Vec3(v[0], v[1], v[2]));
    return true;
}
void FieldCodec<Quat>::Dump(const Quat& q, Json& out, DumpContext&) {
    const Vec3 e = ToEulerDegrees(q);
    const float a[3] = {e.x, e.y, e.z};
    NumbersJson(a, 3, out);
}

bool FieldCodec<Color>::Load(const Json& j, Color& out, LoadContext& ctx) {
    // Alpha is preset to 1, so a colour given as three numbers is opaque.
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!ReadNumbers(j, v, 4, true)) return ctx.Expected(Expected(), j);
    out = Color{v[0], v[1], v[2], v[3]};
    return true;
}
void FieldCodec<Color>::Dump(const Color& c, Json& out, DumpContext&) {
    const float a[4] = {c.r, c.g, c.b, c.a};
    NumbersJson(a, 4, out);
}

bool FieldCodec<Color32>::Load(const Json& j, Color32& out, LoadContext& ctx) {
    if (!j.is_array() || (j.size() != 4 && j.size() != 3)) return ctx.Expected(Expected(), j);
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& c = j[i];
        // The preset -1 makes an entry that is not a number fail the range test below. That test
        // is written in the negative so that NaN fails as well.
        double d = -1.0;
        if (c.is_number()) d = c.get<double>();
        if (!(d >= 0.0 && d <= 255.0) || d != std::floor(d)) return ctx.Expected(Expected(), j);
        v[i] = static_cast<uint8_t>(d);
    }
    out = Color32{v[0], v[1], v[2], v[3]};
    return true;
}
void FieldCodec<Color32>::Dump(const Color32& c, Json& out, DumpContext&) {
    out = Json::array({c.r, c.g, c.b, c.a});
}

bool FieldCodec<LayerMask>::Load(const Json& j, LayerMask& out, LoadContext& ctx) {
    if (!j.is_array()) return ctx.Expected(Expected(), j);
    // Bits are gathered here and stored only when every name is known. Layers 3 and 5 give 8 | 32
    // = 40, and an empty list gives an empty mask.
    uint32_t bits = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        LoadContext::Scope at(ctx, i);
        if (!j[i].is_string()) return ctx.Expected("a layer name", j[i]);
        const std::string& name = j[i].get_ref<const std::string&>();
        const int layer = ctx.scene().LayerFromName(name);
        // Besides unknown names, this keeps the shift below within the 32 bits of the mask.
        if (layer < 0 || layer >= 32) return ctx.Fail("unknown layer " + Quoted(name));
        bits |= 1u << layer;
    }
    out.bits = bits;
    return true;
}
void FieldCodec<LayerMask>::Dump(const LayerMask& mask, Json& out, DumpContext& ctx) {
    out = Json::array();
    for (int i = 0; i < 32; ++i) {
        if (!mask.Contains(i)) continue;
        // A layer without a name, or a dump without a scene, is written as its number, so that the
        // set bit still shows.
        std::string name = ctx.scene ? ctx.scene->LayerToName(i) : std::string();
        if (name.empty())
            out.push_back(i);
        else
            out.push_back(name);
    }
}

// ------------------------------------------------------------------ enums

std::string EnumNames(const std::vector<EnumName>& names) {
    std::string s;
    for (const EnumName& n : names) {
        if (!s.empty()) s += ", ";
        s += n.name;
    }
    return s;
}

namespace {

bool FindEnum(const Json& j, const std::vector<EnumName>& names, int64_t& out) {
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    for (const EnumName& n : names)
        if (s == n.name) {
            out = n.value;
            return true;
        }
    return false;
}

} // namespace

// A plain enum is one name. With flags it is a list whose values are combined with OR, so an empty
// list gives 0 and a repeated name changes nothing.
bool LoadEnum(const Json& j, const std::vector<EnumName>& names, bool flags, int64_t& out, LoadContext& ctx) {
    if (!flags) return FindEnum(j, names, out) || ctx.Expected("one of " + EnumNames(names), j);
    if (!j.is_array()) return ctx.Expected("a list of names from " + EnumNames(names), j);
    int64_t bits = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        int64_t one = 0;
        if (!FindEnum(j[i], names, one)) {
            // The scope adds the index to the pointer, so the message names the failing entry and
            // not the whole list.
            LoadContext::Scope at(ctx, i);
            return ctx.Expected("one of " + EnumNames(names), j[i]);
        }
        bits |= one;
    }
    out = bits;
    return true;
}

void DumpEnum(int64_t value, const std::vector<EnumName>& names, bool flags, Json& out) {
    if (flags) {
        out = Json::array();
        // A name is listed when all its bits are set. With names for 1, 2 and 3, the value 3 lists
        // all three, and loading them combines to 3 again. Zero is left out because its test would
        // hold for every value.
        for (const EnumName& n : names)
            if (n.value != 0 && (value & n.value) == n.value) out.push_back(n.name);
        return;
    }
    for (const EnumName& n : names)
        if (n.value == value) {
            out = n.name;
            return;
        }
    // A value without a name is written as a number, so the dump still shows it.
    out = value;
}

// ------------------------------------------------------------------ JSON for the templated codecs

namespace json {
bool IsArray(const Json& j) {
    return j.is_array();
}
size_t Size(const Json& j) {
    return j.size();
}
const Json& At(const Json& j, size_t index) {
    return j[index];
}
void SetArray(Json& out) {
    out = Json::array();
}
// The null is a placeholder for the caller to fill in. The reference holds only until the next
// Append, which may move the array's storage.
Json& Append(Json& array) {
    array.push_back(nullptr);
    return array.back();
}
} // namespace json

// ------------------------------------------------------------------ bounds of ranged fields

namespace {
// Stream formatting drops trailing zeros, so 0.5 reads "0.5" where std::to_string would give
// "0.500000".
std::string BoundText(double v) {
    std::ostringstream text;
    text << v;
    return text.str();
}
} // namespace

// Checks the JSON and not the loaded value, going down into arrays so that each number is tested
// by itself. For [0.5, 3] with bounds 0 to 1, the failure points at index 1 and says "expected a
// number from 0 to 1, got 3". Both bounds are allowed values; integral changes only the wording.
bool CheckRange(const Json& j, const Range& range, bool integral, LoadContext& ctx) {
    if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope at(ctx, i);
            if (!CheckRange(j[i], range, integral, ctx)) return false;
        }
        return true;
    }
    if (!j.is_number()) return true; // the codec accepted it (an optional part left as null)
    const double v = j.get<double>();
    if (std::isfinite(v) && v >= range.min && v <= range.max) return true;
    return ctx.Expected(std::string(integral ? "an integer" : "a number") + " from " + BoundText(range.min) +
                            " to " + BoundText(range.max),
                        j);
}

bool CheckLength(const Json& j, const Length& length, LoadContext& ctx) {
    // Only arrays have a length to check; other kinds pass.
    if (!j.is_array() || j.size() <= length.max) return true;
    return ctx.Fail("expected at most " + std::to_string(length.max) + " entries, got " +
                    std::to_string(j.size()));
}

// ------------------------------------------------------------------ described structs

bool LoadDescribed(const Json& j, void* owner, const std::vector<FieldInfo>& fields, LoadContext& ctx,
                   const std::string& ownerName) {
    if (!j.is_object()) return ctx.Expected("an object", j);
    // Goes through the members of the JSON, not the field list: a field that is absent keeps the
    // value owner already has, and a misspelt name is an error. Fields loaded before a failure
    // stay changed, so owner may be half filled when this returns false.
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
            // Covers a loader that returns false without a message, so that each failure leaves a
            // reason in the context.
            if (!ctx.failed()) ctx.Fail("bad value for " + field->name);
            return false;
        }
    }
    return true;
}

// Writes every described field, including those still at their defaults. owner must point to the
// type that fields describes, because the callbacks get it as an untyped pointer.
void DumpDescribed(const void* owner, const std::vector<FieldInfo>& fields, Json& out, DumpContext& ctx) {
    out = Json::object();
    for (const FieldInfo& f : fields)
        f.dump(owner, out[f.name], ctx);
}

// Both src and dst must be of the type that fields describes. Members without a FieldInfo are not
// copied.
void CopyDescribed(const void* src, void* dst, const std::vector<FieldInfo>& fields, const CopyContext& ctx) {
    for (const FieldInfo& f : fields)
        f.copy(src, dst, ctx);
}

} // namespace engine
