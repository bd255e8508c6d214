// Field descriptions: every component, record and asset type names its authored fields once,
//
//     static void DescribeFields(engine::Fields<LevelSpawner>& f);   // in the header
//
//     void LevelSpawner::DescribeFields(engine::Fields<LevelSpawner>& f) {   // in the .cpp
//         f.Field("startPosition", &LevelSpawner::startPosition);
//         f.Field("levels", &LevelSpawner::levels);
//     }
//
// A field that sizes or places something names its bounds, which the loader checks after the
// value's kind (so `validate` and the game refuse the same values with the same message):
//
//         f.Field("walkLength", &LevelSpawnerData::walkLength, engine::Range{0, 1000});
//         f.Field("levelChunks", &LevelSpawnerData::levelChunks, engine::Length{1000});
//
// and that one description loads scene JSON (with validation), copies templates (remapping
// references that point inside the copied tree) and dumps values for the runner's `dump`.
// This header is what a type's header needs to declare its description and name its enums. The
// .cpp file that describes fields includes engine/data/Codecs.h, which says how each value kind
// is read, written and copied and defines Fields<Owner>::Field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Forward.h"

namespace engine {

using Json = nlohmann::json;

class LoadContext;
class DumpContext;
class CopyContext;

// One described field, type-erased over the owning struct (passed as void*).
struct FieldInfo {
    std::string name;
    std::string kind; // "int", "float", "vec3", "object", "list<float>", ...
    // Reads json into the field; on bad data calls ctx.Fail(...) and returns false.
    std::function<bool(const Json&, void*, LoadContext&)> load;
    // Writes the field's value into out.
    std::function<void(const void*, Json& out, DumpContext&)> dump;
    // Copies src's field into dst's, remapping references through ctx.
    std::function<void(const void*, void*, const CopyContext&)> copy;
};

// Copies every described field of src into dst (both owners of the same described type).
void CopyDescribed(const void* src, void* dst, const std::vector<FieldInfo>& fields, const CopyContext& ctx);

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

// Bounds of an authored number, both included: every number of the field (each component of a
// vector, each element of a list of numbers) must lie from min to max.
struct Range {
    double min;
    double max;
};

// The most entries an authored list may have.
struct Length {
    size_t max;
};

template <class Owner> class Fields {
public:
    explicit Fields(std::vector<FieldInfo>& out) : out_(out) {}

    template <class V> Fields& Field(const char* name, V Owner::*member);
    // A number, vector or list of numbers whose every number must lie in range.
    template <class V> Fields& Field(const char* name, V Owner::*member, Range range);
    // A list of at most length.max entries.
    template <class V> Fields& Field(const char* name, std::vector<V> Owner::*member, Length length);
    // A member declared in a base class of Owner (f.Field("speed", &Base::speed)).
    template <class V, class Base>
    requires(!std::is_same_v<Base, Owner> && std::is_base_of_v<Base, Owner>) Fields& Field(const char* name,
                                                                                           V Base::*member);

private:
    std::vector<FieldInfo>& out_;
};

} // namespace engine
