// Input operations that a scene can bind by name: a component type registers its public operations
// taking one float ("PlayerMovementController", "TranslateA"), and an input source authored in the
// scene names the type and the operation it drives. Registration happens once at start-up:
//
//     TB_REGISTER_FLOAT_OPERATION(PlayerMovementController, TranslateA)   // in the .cpp
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Forward.h"

namespace engine {

using FloatOperation = void (*)(Component& target, float amount);

class InputBinding {
public:
    static void RegisterFloatOperation(std::string typeName, std::string operationName, FloatOperation fn);
    // nullptr when nothing is registered under these names.
    static FloatOperation FindFloatOperation(std::string_view typeName, std::string_view operationName);
};

namespace detail {
struct FloatOperationRegistrar {
    FloatOperationRegistrar(const char* typeName, const char* operationName, FloatOperation fn) {
        InputBinding::RegisterFloatOperation(typeName, operationName, fn);
    }
};
} // namespace detail

} // namespace engine

// At namespace scope of Class's namespace, in a .cpp file.
#define TB_REGISTER_FLOAT_OPERATION(Class, Method)                                                           \
    static engine::detail::FloatOperationRegistrar tb_float_op_##Class##_##Method(                           \
        #Class, #Method,                                                                                     \
        [](engine::Component& target, float amount) { static_cast<Class&>(target).Method(amount); });
