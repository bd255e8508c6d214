// Field descriptions: every component, record and asset type names its authored fields once,
//
//     static void DescribeFields(engine::Fields<LevelSpawner>& f) {
//         f.Field("startPosition", &LevelSpawner::startPosition);
//         f.Field("levels", &LevelSpawner::levels);
//     }
//
// and that one description loads scene JSON (with validation), copies templates (remapping
// references that point inside the copied tree) and dumps values for the runner's `dump`.
// How each value kind is read, written and copied is the FieldCodec<V> of that kind
// (engine/data/Codecs.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/scene/Forward.h"

namespace engine {

using Json = nlohmann::json;

class LoadContext;
class DumpContext;

// Maps objects and components of a copied tree to their copies; anything outside the tree maps to
// itself. Built by Scene::CreateCopy.
class CopyContext {
public:
    Object* Map(Object* original) const;
    Component* Map(Component* original) const;
    Transform* Map(Transform* original) const;
    template <class T> T* MapAs(T* original) const {
        return static_cast<T*>(Map(static_cast<Component*>(original)));
    }

    std::unordered_map<const Object*, Object*> objects;
    std::unordered_map<const Component*, Component*> components;
};

// One described field, type-erased over the owning struct (passed as void*).
struct FieldInfo {
    std::string name;
    std::string kind; // "int", "float", "vec3", "object", "list<float>", ...
    // Reads json into the field; on bad data calls ctx.Fail(...) and returns false.
    std::function<bool(const Json&, void*, LoadContext&)> load;
    std::function<Json(const void*, DumpContext&)> dump;
    // Copies src's field into dst's, remapping references through ctx.
    std::function<void(const void*, void*, const CopyContext&)> copy;
};

template <class T, class = void> struct FieldCodec; // specialised per value kind in Codecs.h

// Names of an enum's values for authoring and dumps; specialise per enum:
//   template <> struct engine::EnumInfo<GameState> {
//       static constexpr std::pair<GameState, const char*> values[] = {{GameState::NONE, "NONE"}, ...};
//       static constexpr bool flags = false; // true: authored as a list of names, OR-ed together
//   };
template <class E> struct EnumInfo;

// A set of physics layers (bit i = layer i), authored as a list of layer names.
struct LayerMask {
    uint32_t bits = 0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((bits >> layer) & 1u); }
    bool operator==(const LayerMask&) const = default;
};

template <class Owner> class Fields {
public:
    explicit Fields(std::vector<FieldInfo>& out) : out_(out) {}

    template <class V> Fields& Field(const char* name, V Owner::*member);
    // A member declared in a base class of Owner (f.Field("speed", &Base::speed)).
    template <class V, class Base>
    requires(!std::is_same_v<Base, Owner> && std::is_base_of_v<Base, Owner>) Fields& Field(const char* name,
                                                                                           V Base::*member);

private:
    std::vector<FieldInfo>& out_;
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

} // namespace engine

// The codecs and the definition of Fields<Owner>::Field.
#include "engine/data/Codecs.h"

// The codecs define Fields<Owner>::Field; every user of a description needs them.
#include "engine/data/Codecs.h"
