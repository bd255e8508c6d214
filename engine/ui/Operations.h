// Bindable operations: the public member functions of components that authored controls call by
// name. A game .cpp registers each one once, next to its component's registration:
//
//     TB_BIND_OPERATION(ViewFinishController, OnButtonPlayClick)
//
// and a scene binds a control to it as {"target": "/UI/Finish", "type": "ViewFinishController",
// "op": "OnButtonPlayClick"}. Operations take no argument or one number-like argument (a view's
// visibility progress, a slider's value); a no-argument operation ignores the value passed.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/data/Fields.h"
#include "engine/scene/Component.h"

namespace engine::ui {

using OperationFn = void (*)(Component& target, float value);

class OperationRegistry {
public:
    static void Register(std::string_view type, std::string_view op, OperationFn fn);
    // nullptr when (type, op) was never registered.
    static OperationFn Find(std::string_view type, std::string_view op);
};

// One authored call: the object holding the component, the component's type name and the operation.
// An empty target means the object that holds the binding.
struct OperationBinding {
    Object* target = nullptr;
    std::string type;
    std::string op;

    static void DescribeFields(Fields<OperationBinding>& f);

    bool Matches(std::string_view typeName, std::string_view opName) const {
        return type == typeName && op == opName;
    }
    // Calls the operation on the first component named `type` on the target object. A binding that
    // names nothing there is reported once to the engine log and skipped.
    void Invoke(Component& owner, float value = 0.0f) const;
};

// Calls every binding in order.
void InvokeAll(const std::vector<OperationBinding>& bindings, Component& owner, float value = 0.0f);

namespace detail {

template <class M> struct OperationTraits;
template <class B, class R> struct OperationTraits<R (B::*)()> {
    static constexpr bool takesValue = false;
    using Arg = void;
};
template <class B, class R> struct OperationTraits<R (B::*)() const> : OperationTraits<R (B::*)()> {};
template <class B, class R, class A> struct OperationTraits<R (B::*)(A)> {
    static constexpr bool takesValue = true;
    using Arg = std::decay_t<A>;
};
template <class B, class R, class A>
struct OperationTraits<R (B::*)(A) const> : OperationTraits<R (B::*)(A)> {};

template <class Class, auto Member> void CallOperation(Component& target, float value) {
    Class& self = static_cast<Class&>(target);
    using Traits = OperationTraits<decltype(Member)>;
    if constexpr (Traits::takesValue)
        (self.*Member)(static_cast<typename Traits::Arg>(value));
    else
        (self.*Member)();
}

struct OperationRegistrar {
    OperationRegistrar(const char* type, const char* op, OperationFn fn) {
        OperationRegistry::Register(type, op, fn);
    }
};

} // namespace detail
} // namespace engine::ui

// At namespace scope of a .cpp file; the operation must be a public member of Class.
#define TB_BIND_OPERATION(Class, Op)                                                                         \
    static engine::ui::detail::OperationRegistrar tb_operation_##Class##_##Op(                               \
        #Class, #Op, &engine::ui::detail::CallOperation<Class, &Class::Op>);
