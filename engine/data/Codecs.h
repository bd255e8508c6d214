// How each authored value kind is read from scene JSON (with validation), written back for dumps
// and copied between template and copy. FieldCodec<V> has, per kind:
//   static std::string Kind();                                   // "int", "vec3", "list<object>", ...
//   static std::string Expected();                               // "an integer", "an array of 3 numbers"
//   static bool Load(const Json&, V&, LoadContext&);             // false after ctx.Fail(...)
//   static void Dump(const V&, Json& out, DumpContext&);
//   static void Copy(const V& src, V& dst, const CopyContext&);  // references remapped
// Also here: the definition of Fields<Owner>::Field, which builds a FieldInfo from the codec.
// Included by the .cpp files that describe fields (and register types), never by a header. Every
// touch of a JSON value goes through the functions of Codecs.cpp, so these files do not compile
// the JSON library.
#pragma once

#include <cstdint>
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

// The few questions and answers the templated codecs put to a JSON value.
namespace json {
bool IsArray(const Json& j);
size_t Size(const Json& j);                  // elements of an array
const Json& At(const Json& j, size_t index); // an element of an array
void SetArray(Json& out);                    // out becomes []
Json& Append(Json& array);                   // a new null element at the end
} // namespace json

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
void DumpObjectRef(const Object* object, Json& out);
void DumpTransformRef(const Transform* transform, Json& out);
void DumpComponentRef(const Component* component, Json& out);
void DumpAssetRef(const Asset* asset, Json& out);

// A described struct from a JSON object; unknown keys are errors. ownerName, when not empty,
// names the owner in the unknown-field message ("unknown field "x" of PlayerController").
bool LoadDescribed(const Json& j, void* owner, const std::vector<FieldInfo>& fields, LoadContext& ctx,
                   const std::string& ownerName);
void DumpDescribed(const void* owner, const std::vector<FieldInfo>& fields, Json& out, DumpContext& ctx);

// A loaded value of a ranged field: every number in j (j itself, or each element of an array,
// nested) must lie in range; integral names the numbers "integers" in the message.
bool CheckRange(const Json& j, const Range& range, bool integral, LoadContext& ctx);
// An authored list of at most length.max entries (anything but an array passes: its kind is the
// codec's to refuse).
bool CheckLength(const Json& j, const Length& length, LoadContext& ctx);

// An enum value as the codecs see it: its number and its authored name.
struct EnumName {
    int64_t value;
    const char* name;
};
// "Calm, Angry".
std::string EnumNames(const std::vector<EnumName>& names);
// One name (or, for flags, a list of names OR-ed together).
bool LoadEnum(const Json& j, const std::vector<EnumName>& names, bool flags, int64_t& out, LoadContext& ctx);
void DumpEnum(int64_t value, const std::vector<EnumName>& names, bool flags, Json& out);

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

// The plain kinds, read, written and copied by value (Codecs.cpp).
#define TB_PLAIN_CODEC(Type, kind, expected)                                                                 \
    template <> struct FieldCodec<Type> {                                                                    \
        static std::string Kind() { return kind; }                                                           \
        static std::string Expected() { return expected; }                                                   \
        static bool Load(const Json& j, Type& out, LoadContext& ctx);                                        \
        static void Dump(const Type& v, Json& out, DumpContext& ctx);                                        \
        static void Copy(const Type& src, Type& dst, const CopyContext&) { dst = src; }                      \
    };

TB_PLAIN_CODEC(int32_t, "int", "an integer")
TB_PLAIN_CODEC(float, "float", "a number")
TB_PLAIN_CODEC(bool, "bool", "a boolean")
TB_PLAIN_CODEC(std::string, "string", "a string")
TB_PLAIN_CODEC(Vec2, "vec2", "an array of 2 numbers")
TB_PLAIN_CODEC(Vec3, "vec3", "an array of 3 numbers")
TB_PLAIN_CODEC(Vec4, "vec4", "an array of 4 numbers")
// Rotations are authored and dumped as Euler angles in degrees [x, y, z].
TB_PLAIN_CODEC(Quat, "euler", "an array of 3 numbers (Euler degrees)")
// [r, g, b, a] in 0..1 (alpha may be left out: 1).
TB_PLAIN_CODEC(Color, "color", "an array of 4 numbers [r, g, b, a]")
// [r, g, b, a] integers 0..255 (alpha may be left out: 255).
TB_PLAIN_CODEC(Color32, "color32", "an array of 4 integers from 0 to 255 [r, g, b, a]")
// A list of layer names.
TB_PLAIN_CODEC(LayerMask, "layermask", "a list of layer names")

#undef TB_PLAIN_CODEC

// Enums by name; flag enums as a list of names OR-ed together.
template <DescribedEnum E> struct FieldCodec<E> {
    using U = std::underlying_type_t<E>;
    static const std::vector<EnumName>& Names() {
        static const std::vector<EnumName> names = [] {
            std::vector<EnumName> list;
            for (const auto& [value, name] : EnumInfo<E>::values)
                list.push_back({static_cast<int64_t>(static_cast<U>(value)), name});
            return list;
        }();
        return names;
    }
    static std::string Kind() { return EnumIsFlags<E>() ? "flags" : "enum"; }
    static std::string Expected() {
        return (EnumIsFlags<E>() ? "a list of names from " : "one of ") + EnumNames(Names());
    }
    static bool Load(const Json& j, E& out, LoadContext& ctx) {
        int64_t value = 0;
        if (!LoadEnum(j, Names(), EnumIsFlags<E>(), value, ctx)) return false;
        out = static_cast<E>(static_cast<U>(value));
        return true;
    }
    static void Dump(const E& v, Json& out, DumpContext&) {
        DumpEnum(static_cast<int64_t>(static_cast<U>(v)), Names(), EnumIsFlags<E>(), out);
    }
    static void Copy(const E& src, E& dst, const CopyContext&) { dst = src; }
};

template <> struct FieldCodec<Object*> {
    static std::string Kind() { return "object"; }
    static std::string Expected() { return "an object path"; }
    static bool Load(const Json& j, Object*& out, LoadContext& ctx) { return LoadObjectRef(j, out, ctx); }
    static void Dump(Object* const& v, Json& out, DumpContext&) { DumpObjectRef(v, out); }
    static void Copy(Object* const& src, Object*& dst, const CopyContext& ctx) { dst = ctx.Map(src); }
};

template <> struct FieldCodec<Transform*> {
    static std::string Kind() { return "transform"; }
    static std::string Expected() { return "an object path"; }
    static bool Load(const Json& j, Transform*& out, LoadContext& ctx) {
        return LoadTransformRef(j, out, ctx);
    }
    static void Dump(Transform* const& v, Json& out, DumpContext&) { DumpTransformRef(v, out); }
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
    static void Dump(T* const& v, Json& out, DumpContext&) { DumpComponentRef(v, out); }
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
    static void Dump(T* const& v, Json& out, DumpContext&) { DumpAssetRef(v, out); }
    static void Copy(T* const& src, T*& dst, const CopyContext&) { dst = src; }
};

template <class V> struct FieldCodec<std::vector<V>> {
    static std::string Kind() { return "list<" + FieldCodec<V>::Kind() + ">"; }
    static std::string Expected() { return "an array"; }
    static bool Load(const Json& j, std::vector<V>& out, LoadContext& ctx) {
        if (!json::IsArray(j)) return ctx.Expected(Expected(), j);
        const size_t n = json::Size(j);
        std::vector<V> list;
        list.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            LoadContext::Scope at(ctx, i);
            V item{};
            if (!FieldCodec<V>::Load(json::At(j, i), item, ctx)) return false;
            list.push_back(std::move(item));
        }
        out = std::move(list);
        return true;
    }
    static void Dump(const std::vector<V>& v, Json& out, DumpContext& ctx) {
        json::SetArray(out);
        for (size_t i = 0; i < v.size(); ++i) {
            const V item = v[i];
            FieldCodec<V>::Dump(item, json::Append(out), ctx);
        }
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
        return LoadDescribed(j, &out, RecordFields<R>(), ctx, "");
    }
    static void Dump(const R& v, Json& out, DumpContext& ctx) {
        DumpDescribed(&v, RecordFields<R>(), out, ctx);
    }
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
        Codec::Dump(detail::OwnerFrom<Owner>(owner)->*member, out, ctx);
    };
    info.copy = [member](const void* src, void* dst, const CopyContext& ctx) {
        Codec::Copy(detail::OwnerFrom<Owner>(src)->*member, detail::OwnerFrom<Owner>(dst)->*member, ctx);
    };
    out_.push_back(std::move(info));
    return *this;
}

namespace detail {
template <class V> struct RangedValue : std::false_type {};
template <> struct RangedValue<int32_t> : std::true_type {};
template <> struct RangedValue<float> : std::true_type {};
template <> struct RangedValue<Vec2> : std::true_type {};
template <> struct RangedValue<Vec3> : std::true_type {};
template <> struct RangedValue<Vec4> : std::true_type {};
template <class V> struct RangedValue<std::vector<V>> : RangedValue<V> {};
template <class V> struct IntegralValue : std::is_integral<V> {};
template <class V> struct IntegralValue<std::vector<V>> : IntegralValue<V> {};
} // namespace detail

template <class Owner>
template <class V>
Fields<Owner>& Fields<Owner>::Field(const char* name, V Owner::*member, Range range) {
    static_assert(detail::RangedValue<V>::value, "a range bounds numbers, vectors or lists of numbers");
    Field<V>(name, member);
    FieldInfo& info = out_.back();
    info.load = [load = std::move(info.load), range](const Json& j, void* owner, LoadContext& ctx) {
        return load(j, owner, ctx) && CheckRange(j, range, detail::IntegralValue<V>::value, ctx);
    };
    return *this;
}

template <class Owner>
template <class V>
Fields<Owner>& Fields<Owner>::Field(const char* name, std::vector<V> Owner::*member, Length length) {
    Field<std::vector<V>>(name, member);
    FieldInfo& info = out_.back();
    info.load = [load = std::move(info.load), length](const Json& j, void* owner, LoadContext& ctx) {
        return CheckLength(j, length, ctx) && load(j, owner, ctx);
    };
    return *this;
}

template <class Owner> template <class V, class Base>
requires(!std::is_same_v<Base, Owner> && std::is_base_of_v<Base, Owner>) Fields<Owner>
&Fields<Owner>::Field(const char* name, V Base::*member) {
    return Field<V>(name, static_cast<V Owner::*>(member));
}

} // namespace engine
