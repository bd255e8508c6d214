// How each authored value kind is read from scene JSON (with validation), written back for dumps
// and copied between template and copy. FieldCodec<V> has, per kind:
//   static std::string Kind();                                   // "int", "vec3", "list<object>", ...
//   static std::string Expected();                               // "an integer", "an array of 3 numbers"
//   static bool Load(const Json&, V&, LoadContext&);             // false after ctx.Fail(...)
//   static Json Dump(const V&, DumpContext&);
//   static void Copy(const V& src, V& dst, const CopyContext&);  // references remapped
// Also here: the definition of Fields<Owner>::Field, which builds a FieldInfo from the codec.
// Included by the .cpp files that describe fields (and register types), never by a header.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/Fields.h"
#include "engine/scene/CopyContext.h"

namespace engine {

class Asset;

// Where a load is: the scene being filled, the file and the JSON pointer of the value being read,
// and the first error met (later failures keep the first message).
class LoadContext {
public:
    LoadContext(Scene& scene, std::string file) : scene_(&scene), file_(std::move(file)) {}

    Scene& scene() const { return *scene_; }
    const std::string& file() const { return file_; }
    void SetFile(std::string file) { file_ = std::move(file); }

    void Push(std::string_view key) { path_.emplace_back(key); }
    void Push(size_t index) { path_.push_back(std::to_string(index)); }
    void Pop() {
        if (!path_.empty()) path_.pop_back();
    }
    std::vector<std::string>& path() { return path_; }
    // The JSON pointer of the current value ("/objects/3/components/0/fields/healthPoint").
    std::string Pointer() const;

    // Records "FILE: POINTER: what" unless an error is already recorded; returns false.
    bool Fail(const std::string& what);
    // Fail("expected <kind>, got <value>").
    bool Expected(const std::string& kind, const Json& got);
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }

    // Pushes one path segment for the lifetime of the scope.
    class Scope {
    public:
        Scope(LoadContext& ctx, std::string_view key) : ctx_(ctx) { ctx_.Push(key); }
        Scope(LoadContext& ctx, size_t index) : ctx_(ctx) { ctx_.Push(index); }
        ~Scope() { ctx_.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& ctx_;
    };

private:
    Scene* scene_;
    std::string file_;
    std::vector<std::string> path_;
    std::string error_;
    bool failed_ = false;
};

// What a dump may need beyond the value: the scene, for layer names.
class DumpContext {
public:
    const Scene* scene = nullptr;
};

// A plain record (nested struct such as a level chunk or a theme) is described with a static
// `DescribeFields(Fields<R>&)`; its description is built once.
template <class R> const std::vector<FieldInfo>& RecordFields() {
    static const std::vector<FieldInfo> fields = [] {
        std::vector<FieldInfo> list;
        Fields<R> f(list);
        R::DescribeFields(f);
        return list;
    }();
    return fields;
}

// ------------------------------------------------------------------ helpers (Codecs.cpp)

// A short text of a JSON value for messages: "two" quoted, numbers as written, long values cut.
std::string DescribeJson(const Json& value);

// Object references: "/A/B" (or "A/B") in the scene, "@Template" or "@Template/Child"; null.
bool LoadObjectRef(const Json& j, Object*& out, LoadContext& ctx);
bool LoadTransformRef(const Json& j, Transform*& out, LoadContext& ctx);
// The first component on the referenced object that `matches`; typeName names it in messages.
bool LoadComponentRef(const Json& j, Component*& out, LoadContext& ctx, bool (*matches)(const Component*),
                      const std::string& typeName);
// The asset of that name that `matches`.
bool LoadAssetRef(const Json& j, Asset*& out, LoadContext& ctx, bool (*matches)(const Asset*),
                  const std::string& typeName);
// The path an object reference is authored with ("/A/B", "@Template/Child"); null for nullptr.
Json DumpObjectRef(const Object* object);
Json DumpTransformRef(const Transform* transform);
Json DumpComponentRef(const Component* component);
Json DumpAssetRef(const Asset* asset);

bool LoadLayerMask(const Json& j, LayerMask& out, LoadContext& ctx);
Json DumpLayerMask(const LayerMask& mask, const DumpContext& ctx);

// A described struct from a JSON object; unknown keys are errors. ownerName, when not empty,
// names the owner in the unknown-field message ("unknown field "x" of PlayerController").
bool LoadDescribed(const Json& j, void* owner, const std::vector<FieldInfo>& fields, LoadContext& ctx,
                   const std::string& ownerName);
Json DumpDescribed(const void* owner, const std::vector<FieldInfo>& fields, DumpContext& ctx);

// ------------------------------------------------------------------ kinds

template <class T>
concept DescribedRecord = std::is_class_v<T> && requires(Fields<T>& f) {
    T::DescribeFields(f);
};

template <class T>
concept ComponentPointee = !std::is_same_v<T, Object> && !std::is_same_v<T, Transform> &&
                           std::is_class_v<T> && std::is_base_of_v<Component, T>;

template <class T>
concept AssetPointee = std::is_class_v<T> && !ComponentPointee<T> && !std::is_same_v<T, Object> &&
                       !std::is_same_v<T, Transform> && std::is_base_of_v<Asset, T>;

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires {
    EnumInfo<E>::values;
};

template <class E> constexpr bool EnumIsFlags() {
    if constexpr (requires { EnumInfo<E>::flags; })
        return EnumInfo<E>::flags;
    else
        return false;
}

template <> struct FieldCodec<int32_t> {
    static std::string Kind() { return "int"; }
    static std::string Expected() { return "an integer"; }
    static bool Load(const Json& j, int32_t& out, LoadContext& ctx) {
        constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
        if (j.is_number_unsigned()) {
            const uint64_t v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(hi))
                return ctx.Expected("an integer from -2147483648 to 2147483647", j);
            out = static_cast<int32_t>(v);
            return true;
        }
        if (j.is_number_integer()) {
            const int64_t v = j.get<int64_t>();
            if (v < lo || v > hi) return ctx.Expected("an integer from -2147483648 to 2147483647", j);
            out = static_cast<int32_t>(v);
            return true;
        }
        if (j.is_number_float()) {
            // 3.0 is accepted as 3; 2.5 is not an integer.
            const double v = j.get<double>();
            if (!std::isfinite(v) || v != std::floor(v)) return ctx.Expected(Expected(), j);
            if (v < static_cast<double>(lo) || v > static_cast<double>(hi))
                return ctx.Expected("an integer from -2147483648 to 2147483647", j);
            out = static_cast<int32_t>(v);
            return true;
        }
        return ctx.Expected(Expected(), j);
    }
    static Json Dump(const int32_t& v, DumpContext&) { return v; }
    static void Copy(const int32_t& src, int32_t& dst, const CopyContext&) { dst = src; }
};

template <> struct FieldCodec<float> {
    static std::string Kind() { return "float"; }
    static std::string Expected() { return "a number"; }
    static bool Read(const Json& j, float& out) {
        if (!j.is_number()) return false;
        const double v = j.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
            return false;
        out = static_cast<float>(v);
        return true;
    }
    static bool Load(const Json& j, float& out, LoadContext& ctx) {
        if (j.is_number() && !Read(j, out)) return ctx.Expected("a finite number", j);
        return Read(j, out) || ctx.Expected(Expected(), j);
    }
    static Json Dump(const float& v, DumpContext&) { return std::isfinite(v) ? Json(v) : Json(nullptr); }
    static void Copy(const float& src, float& dst, const CopyContext&) { dst = src; }
};

template <> struct FieldCodec<bool> {
    static std::string Kind() { return "bool"; }
    static std::string Expected() { return "a boolean"; }
    static bool Load(const Json& j, bool& out, LoadContext& ctx) {
        if (!j.is_boolean()) return ctx.Expected(Expected(), j);
        out = j.get<bool>();
        return true;
    }
    static Json Dump(const bool& v, DumpContext&) { return v; }
    static void Copy(const bool& src, bool& dst, const CopyContext&) { dst = src; }
};

template <> struct FieldCodec<std::string> {
    static std::string Kind() { return "string"; }
    static std::string Expected() { return "a string"; }
    static bool Load(const Json& j, std::string& out, LoadContext& ctx) {
        if (!j.is_string()) return ctx.Expected(Expected(), j);
        out = j.get<std::string>();
        return true;
    }
    static Json Dump(const std::string& v, DumpContext&) { return v; }
    static void Copy(const std::string& src, std::string& dst, const CopyContext&) { dst = src; }
};

namespace detail {
// Reads an array of exactly n finite numbers (or n or n+1 when optionalLast).
inline bool ReadNumbers(const Json& j, float* out, size_t n, bool optionalLast = false) {
    if (!j.is_array()) return false;
    const size_t size = j.size();
    if (size != n && !(optionalLast && size == n - 1)) return false;
    for (size_t i = 0; i < size; ++i)
        if (!FieldCodec<float>::Read(j[i], out[i])) return false;
    return true;
}
inline Json NumbersJson(const float* v, size_t n) {
    Json a = Json::array();
    // -0 dumps as 0, so that a dump does not depend on how a value was reached.
    for (size_t i = 0; i < n; ++i)
        a.push_back(std::isfinite(v[i]) ? Json(v[i] == 0.0f ? 0.0f : v[i]) : Json(nullptr));
    return a;
}
} // namespace detail

template <> struct FieldCodec<Vec2> {
    static std::string Kind() { return "vec2"; }
    static std::string Expected() { return "an array of 2 numbers"; }
    static bool Load(const Json& j, Vec2& out, LoadContext& ctx) {
        float v[2];
        if (!detail::ReadNumbers(j, v, 2)) return ctx.Expected(Expected(), j);
        out = Vec2(v[0], v[1]);
        return true;
    }
    static Json Dump(const Vec2& v, DumpContext&) { return detail::NumbersJson(&v.x, 2); }
    static void Copy(const Vec2& src, Vec2& dst, const CopyContext&) { dst = src; }
};

template <> struct FieldCodec<Vec3> {
    static std::string Kind() { return "vec3"; }
    static std::string Expected() { return "an array of 3 numbers"; }
    static bool Load(const Json& j, Vec3& out, LoadContext& ctx) {
        float v[3];
        if (!detail::ReadNumbers(j, v, 3)) return ctx.Expected(Expected(), j);
        out = Vec3(v[0], v[1], v[2]);
        return true;
    }
    static Json Dump(const Vec3& v, DumpContext&) {
        const float a[3] = {v.x, v.y, v.z};
        return detail::NumbersJson(a, 3);
    }
    static void Copy(const Vec3& src, Vec3& dst, const CopyContext&) { dst = src; }
};

template <> struct FieldCodec<Vec4> {
    static std::string Kind() { return "vec4"; }
    static std::string Expected() { return "an array of 4 numbers"; }
    static bool Load(const Json& j, Vec4& out, LoadContext& ctx) {
        float v[4];
        if (!detail::ReadNumbers(j, v, 4)) return ctx.Expected(Expected(), j);
        out = Vec4(v[0], v[1], v[2], v[3]);
        return true;
    }
    static Json Dump(const Vec4& v, DumpContext&) {
        const float a[4] = {v.x, v.y, v.z, v.w};
        return detail::NumbersJson(a, 4);
    }
    static void Copy(const Vec4& src, Vec4& dst, const CopyContext&) { dst = src; }
};

// Rotations are authored and dumped as Euler angles in degrees [x, y, z].
template <> struct FieldCodec<Quat> {
    static std::string Kind() { return "euler"; }
    static std::string Expected() { return "an array of 3 numbers (Euler degrees)"; }
    static bool Load(const Json& j, Quat& out, LoadContext& ctx) {
        float v[3];
        if (!detail::ReadNumbers(j, v, 3)) return ctx.Expected(Expected(), j);
        out = EulerDegrees(Vec3(v[0], v[1], v[2]));
        return true;
    }
    static Json Dump(const Quat& q, DumpContext&) {
        const Vec3 e = ToEulerDegrees(q);
        const float a[3] = {e.x, e.y, e.z};
        return detail::NumbersJson(a, 3);
    }
    static void Copy(const Quat& src, Quat& dst, const CopyContext&) { dst = src; }
};

// [r, g, b, a] in 0..1 (alpha may be left out: 1).
template <> struct FieldCodec<Color> {
    static std::string Kind() { return "color"; }
    static std::string Expected() { return "an array of 4 numbers [r, g, b, a]"; }
    static bool Load(const Json& j, Color& out, LoadContext& ctx) {
        float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (!detail::ReadNumbers(j, v, 4, true)) return ctx.Expected(Expected(), j);
        out = Color{v[0], v[1], v[2], v[3]};
        return true;
    }
    static Json Dump(const Color& c, DumpContext&) {
        const float a[4] = {c.r, c.g, c.b, c.a};
        return detail::NumbersJson(a, 4);
    }
    static void Copy(const Color& src, Color& dst, const CopyContext&) { dst = src; }
};

// [r, g, b, a] integers 0..255 (alpha may be left out: 255).
template <> struct FieldCodec<Color32> {
    static std::string Kind() { return "color32"; }
    static std::string Expected() { return "an array of 4 integers from 0 to 255 [r, g, b, a]"; }
    static bool Load(const Json& j, Color32& out, LoadContext& ctx) {
        if (!j.is_array() || (j.size() != 4 && j.size() != 3)) return ctx.Expected(Expected(), j);
        uint8_t v[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < j.size(); ++i) {
            const Json& c = j[i];
            double d = -1.0;
            if (c.is_number()) d = c.get<double>();
            if (!(d >= 0.0 && d <= 255.0) || d != std::floor(d)) return ctx.Expected(Expected(), j);
            v[i] = static_cast<uint8_t>(d);
        }
        out = Color32{v[0], v[1], v[2], v[3]};
        return true;
    }
    static Json Dump(const Color32& c, DumpContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void Copy(const Color32& src, Color32& dst, const CopyContext&) { dst = src; }
};

// Enums by name; flag enums as a list of names OR-ed together.
template <DescribedEnum E> struct FieldCodec<E> {
    using U = std::underlying_type_t<E>;
    static std::string Names() {
        std::string s;
        for (const auto& [value, name] : EnumInfo<E>::values) {
            if (!s.empty()) s += ", ";
            s += name;
        }
        return s;
    }
    static std::string Kind() { return EnumIsFlags<E>() ? "flags" : "enum"; }
    static std::string Expected() {
        return EnumIsFlags<E>() ? "a list of names from " + Names() : "one of " + Names();
    }
    static bool Find(const Json& j, E& out) {
        if (!j.is_string()) return false;
        const std::string& s = j.get_ref<const std::string&>();
        for (const auto& [value, name] : EnumInfo<E>::values)
            if (s == name) {
                out = value;
                return true;
            }
        return false;
    }
    static bool Load(const Json& j, E& out, LoadContext& ctx) {
        if constexpr (EnumIsFlags<E>()) {
            if (!j.is_array()) return ctx.Expected("a list of names from " + Names(), j);
            U bits = 0;
            for (size_t i = 0; i < j.size(); ++i) {
                E one{};
                if (!Find(j[i], one)) {
                    LoadContext::Scope at(ctx, i);
                    return ctx.Expected("one of " + Names(), j[i]);
                }
                bits = static_cast<U>(bits | static_cast<U>(one));
            }
            out = static_cast<E>(bits);
            return true;
        } else {
            return Find(j, out) || ctx.Expected(Expected(), j);
        }
    }
    static Json Dump(const E& v, DumpContext&) {
        if constexpr (EnumIsFlags<E>()) {
            Json list = Json::array();
            const U bits = static_cast<U>(v);
            for (const auto& [value, name] : EnumInfo<E>::values) {
                const U b = static_cast<U>(value);
                if (b != 0 && (bits & b) == b) list.push_back(name);
            }
            return list;
        } else {
            for (const auto& [value, name] : EnumInfo<E>::values)
                if (value == v) return name;
            return static_cast<int64_t>(static_cast<U>(v));
        }
    }
    static void Copy(const E& src, E& dst, const CopyContext&) { dst = src; }
};

template <> struct FieldCodec<LayerMask> {
    static std::string Kind() { return "layermask"; }
    static std::string Expected() { return "a list of layer names"; }
    static bool Load(const Json& j, LayerMask& out, LoadContext& ctx) { return LoadLayerMask(j, out, ctx); }
    static Json Dump(const LayerMask& v, DumpContext& ctx) { return DumpLayerMask(v, ctx); }
    static void Copy(const LayerMask& src, LayerMask& dst, const CopyContext&) { dst = src; }
};

template <> struct FieldCodec<Object*> {
    static std::string Kind() { return "object"; }
    static std::string Expected() { return "an object path"; }
    static bool Load(const Json& j, Object*& out, LoadContext& ctx) { return LoadObjectRef(j, out, ctx); }
    static Json Dump(Object* const& v, DumpContext&) { return DumpObjectRef(v); }
    static void Copy(Object* const& src, Object*& dst, const CopyContext& ctx) { dst = ctx.Map(src); }
};

template <> struct FieldCodec<Transform*> {
    static std::string Kind() { return "transform"; }
    static std::string Expected() { return "an object path"; }
    static bool Load(const Json& j, Transform*& out, LoadContext& ctx) {
        return LoadTransformRef(j, out, ctx);
    }
    static Json Dump(Transform* const& v, DumpContext&) { return DumpTransformRef(v); }
    static void Copy(Transform* const& src, Transform*& dst, const CopyContext& ctx) { dst = ctx.Map(src); }
};

// A component pointer is authored as the path of its object; the first T on it.
template <ComponentPointee T> struct FieldCodec<T*> {
    static std::string TypeName() {
        if constexpr (requires { T::StaticType(); })
            return T::StaticType().name;
        else
            return "matching component";
    }
    static bool Matches(const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }
    static std::string Kind() { return "component"; }
    static std::string Expected() { return "an object path"; }
    static bool Load(const Json& j, T*& out, LoadContext& ctx) {
        Component* c = nullptr;
        if (!LoadComponentRef(j, c, ctx, &Matches, TypeName())) return false;
        out = c ? dynamic_cast<T*>(c) : nullptr;
        return true;
    }
    static Json Dump(T* const& v, DumpContext&) { return DumpComponentRef(v); }
    static void Copy(T* const& src, T*& dst, const CopyContext& ctx) { dst = ctx.MapAs(src); }
};

// An asset pointer is authored as the asset's name; copies share the asset.
template <AssetPointee T> struct FieldCodec<T*> {
    static std::string TypeName() {
        if constexpr (requires { T::StaticAssetType(); })
            return T::StaticAssetType().name;
        else
            return "matching asset";
    }
    static bool Matches(const Asset* a) { return dynamic_cast<const T*>(a) != nullptr; }
    static std::string Kind() { return "asset"; }
    static std::string Expected() { return "an asset name"; }
    static bool Load(const Json& j, T*& out, LoadContext& ctx) {
        Asset* a = nullptr;
        if (!LoadAssetRef(j, a, ctx, &Matches, TypeName())) return false;
        out = a ? dynamic_cast<T*>(a) : nullptr;
        return true;
    }
    static Json Dump(T* const& v, DumpContext&) { return DumpAssetRef(v); }
    static void Copy(T* const& src, T*& dst, const CopyContext&) { dst = src; }
};

template <class V> struct FieldCodec<std::vector<V>> {
    static std::string Kind() { return "list<" + FieldCodec<V>::Kind() + ">"; }
    static std::string Expected() { return "an array"; }
    static bool Load(const Json& j, std::vector<V>& out, LoadContext& ctx) {
        if (!j.is_array()) return ctx.Expected(Expected(), j);
        std::vector<V> list;
        list.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            LoadContext::Scope at(ctx, i);
            V item{};
            if (!FieldCodec<V>::Load(j[i], item, ctx)) return false;
            list.push_back(std::move(item));
        }
        out = std::move(list);
        return true;
    }
    static Json Dump(const std::vector<V>& v, DumpContext& ctx) {
        Json a = Json::array();
        for (size_t i = 0; i < v.size(); ++i) {
            const V item = v[i];
            a.push_back(FieldCodec<V>::Dump(item, ctx));
        }
        return a;
    }
    static void Copy(const std::vector<V>& src, std::vector<V>& dst, const CopyContext& ctx) {
        std::vector<V> list;
        list.reserve(src.size());
        for (size_t i = 0; i < src.size(); ++i) {
            const V& item = src[i];
            V copy{};
            FieldCodec<V>::Copy(item, copy, ctx);
            list.push_back(std::move(copy));
        }
        dst = std::move(list);
    }
};

// Plain records: a JSON object of their described fields.
template <DescribedRecord R>
requires(!std::is_base_of_v<Component, R> && !std::is_base_of_v<Asset, R>) struct FieldCodec<R> {
    static std::string Kind() { return "record"; }
    static std::string Expected() { return "an object"; }
    static bool Load(const Json& j, R& out, LoadContext& ctx) {
        if (!j.is_object()) return ctx.Expected(Expected(), j);
        return LoadDescribed(j, &out, RecordFields<R>(), ctx, "");
    }
    static Json Dump(const R& v, DumpContext& ctx) { return DumpDescribed(&v, RecordFields<R>(), ctx); }
    static void Copy(const R& src, R& dst, const CopyContext& ctx) {
        // Undescribed members come along by value; described ones are copied (and remapped) below.
        if constexpr (std::is_copy_assignable_v<R>) dst = src;
        for (const FieldInfo& f : RecordFields<R>())
            f.copy(&src, &dst, ctx);
    }
};

// ------------------------------------------------------------------ Fields<Owner>::Field

namespace detail {
// Field functions receive the owner as void*: a Component*, an Asset* or the record itself.
template <class Owner> Owner* OwnerFrom(void* p) {
    if constexpr (std::is_base_of_v<Component, Owner>)
        return static_cast<Owner*>(static_cast<Component*>(p));
    else if constexpr (std::is_base_of_v<Asset, Owner>)
        return static_cast<Owner*>(static_cast<Asset*>(p));
    else
        return static_cast<Owner*>(p);
}
template <class Owner> const Owner* OwnerFrom(const void* p) {
    return OwnerFrom<Owner>(const_cast<void*>(p));
}
} // namespace detail

template <class Owner>
template <class V>
Fields<Owner>& Fields<Owner>::Field(const char* name, V Owner::*member) {
    using Codec = FieldCodec<V>;
    FieldInfo info;
    info.name = name;
    info.kind = Codec::Kind();
    info.load = [member](const Json& j, void* owner, LoadContext& ctx) {
        return Codec::Load(j, detail::OwnerFrom<Owner>(owner)->*member, ctx);
    };
    info.dump = [member](const void* owner, Json& out, DumpContext& ctx) {
        out = Codec::Dump(detail::OwnerFrom<Owner>(owner)->*member, ctx);
    };
    info.copy = [member](const void* src, void* dst, const CopyContext& ctx) {
        Codec::Copy(detail::OwnerFrom<Owner>(src)->*member, detail::OwnerFrom<Owner>(dst)->*member, ctx);
    };
    out_.push_back(std::move(info));
    return *this;
}

template <class Owner> template <class V, class Base>
requires(!std::is_same_v<Base, Owner> && std::is_base_of_v<Base, Owner>) Fields<Owner>
&Fields<Owner>::Field(const char* name, V Base::*member) {
    return Field<V>(name, static_cast<V Owner::*>(member));
}

} // namespace engine
