// The registry of component types: name, factory, execution order, singleton flag, which
// callbacks a type overrides (so that the frame loop and the destruction call only the components
// that need a call) and the field description. A component class declares itself with TB_COMPONENT(Class) in
// its body and registers with TB_REGISTER_COMPONENT(Class, order) in its .cpp file, which includes
// engine/data/Codecs.h for the description.
#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Forward.h"

namespace engine {

// The field description (engine/data/Fields.h): one described field, and what a type's
// static DescribeFields(Fields<Class>&) fills.
struct FieldInfo;
template <class Owner> class Fields;
class CopyContext;

enum CallbackBits : uint32_t {
    kCallFirstFrame = 1u << 0,
    kCallPhysicsStep = 1u << 1,
    kCallFrame = 1u << 2,
    kCallLateFrame = 1u << 3,
    kCallDestroy = 1u << 4,
};

struct ComponentType {
    std::string name;
    int executionOrder = 0; // lower runs first within one moment
    bool singleton = false; // one live instance per scene, reached through Class::Instance()
    uint32_t callbacks = 0; // CallbackBits the type overrides
    std::unique_ptr<Component> (*create)() = nullptr;
    std::vector<FieldInfo> fields;
    // A tag shared by a base class and every class derived from it: the address of the base's
    // `static constexpr char kComponentFamily`, nullptr when the class has none. A system tells the
    // members of a family from the type alone, without a dynamic_cast.
    const void* family = nullptr;
    // Copies every described field from one component of this type to another (template copies).
    void (*copyFields)(const Component& src, Component& dst, const CopyContext& ctx) = nullptr;
    // The live singleton instance (singleton types only).
    Component* instance = nullptr;
};

class ComponentRegistry {
public:
    static void Register(ComponentType* type);
    static const ComponentType* Find(const std::string& name);
    static const std::vector<ComponentType*>& All();
};

template <class T> constexpr uint32_t OverriddenCallbacks();

namespace detail {
template <class T> struct Registrar {
    explicit Registrar(ComponentType& type) { ComponentRegistry::Register(&type); }
};
template <class T> constexpr const void* FamilyOf() {
    if constexpr (requires { T::kComponentFamily; })
        return &T::kComponentFamily;
    else
        return nullptr;
}
} // namespace detail

} // namespace engine

// In the class body (public section).
#define TB_COMPONENT(Class)                                                                                  \
public:                                                                                                      \
    static engine::ComponentType& StaticType();                                                              \
    const engine::ComponentType& type() const override {                                                     \
        return StaticType();                                                                                 \
    }

// In a singleton manager's class body, in addition to TB_COMPONENT: `Class::Instance()` returns the
// live instance of the scene (nullptr when there is none); `Class::Required()` is for code that only
// runs in a scene that has one, where a missing manager is a wiring bug and asserts.
#define TB_SINGLETON(Class)                                                                                  \
public:                                                                                                      \
    static Class* Instance() {                                                                               \
        return static_cast<Class*>(StaticType().instance);                                                   \
    }                                                                                                        \
    static Class& Required() {                                                                               \
        assert(Instance() && #Class " is not in the running scene: add it to the scene file, or use "        \
                                    "Instance() where the scene may have none");                             \
        return *Instance();                                                                                  \
    }

// In the .cpp file, at namespace scope of the class's namespace.
#define TB_REGISTER_COMPONENT_EX(Class, order, isSingleton)                                                  \
    engine::ComponentType& Class::StaticType() {                                                             \
        static_assert(alignof(Class) <= 16, "the block pool aligns components to 16 bytes");                 \
        static engine::ComponentType type = [] {                                                             \
            engine::ComponentType t;                                                                         \
            t.name = #Class;                                                                                 \
            t.executionOrder = order;                                                                        \
            t.singleton = isSingleton;                                                                       \
            t.callbacks = engine::OverriddenCallbacks<Class>();                                              \
            t.family = engine::detail::FamilyOf<Class>();                                                    \
            t.create = []() -> std::unique_ptr<engine::Component> { return std::make_unique<Class>(); };     \
            engine::Fields<Class> f(t.fields);                                                               \
            Class::DescribeFields(f);                                                                        \
            t.copyFields = [](const engine::Component& src, engine::Component& dst,                          \
                              const engine::CopyContext& ctx) {                                              \
                engine::CopyDescribed(&src, &dst, Class::StaticType().fields, ctx);                          \
            };                                                                                               \
            return t;                                                                                        \
        }();                                                                                                 \
        return type;                                                                                         \
    }                                                                                                        \
    static engine::detail::Registrar<Class> tb_registrar_##Class(Class::StaticType());

#define TB_REGISTER_COMPONENT(Class, order) TB_REGISTER_COMPONENT_EX(Class, order, false)
#define TB_REGISTER_SINGLETON(Class, order) TB_REGISTER_COMPONENT_EX(Class, order, true)
