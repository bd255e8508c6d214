// Which drawing routine a component type gets in the scene walk: a small open-addressed table
// from the component's type to a function, so the walk asks one lookup per component instead of
// testing it against every drawable type in turn.
#pragma once

#include <array>
#include <cstdint>

#include "engine/scene/ComponentType.h"

namespace engine::render {

template <class Context> class DrawTable {
public:
    // Draws the component; false when the walk must not go on into the rest of its object (the
    // object's other components and its children are drawn another way).
    using Fn = bool (*)(Context&, const Component&);

    void Add(const ComponentType& type, Fn fn) {
        for (size_t i = Slot(&type);; i = (i + 1) % kSlots) {
            if (!slots_[i].type || slots_[i].type == &type) {
                slots_[i] = {&type, fn};
                return;
            }
        }
    }
    Fn Find(const ComponentType& type) const {
        for (size_t i = Slot(&type);; i = (i + 1) % kSlots) {
            if (slots_[i].type == &type) return slots_[i].fn;
            if (!slots_[i].type) return nullptr;
        }
    }

private:
    // Comfortably more slots than drawable types, so that a probe ends after a step or two.
    static constexpr size_t kSlots = 64;
    static size_t Slot(const ComponentType* type) {
        return (reinterpret_cast<uintptr_t>(type) >> 4) * 0x9E3779B1u % kSlots;
    }
    struct Entry {
        const ComponentType* type = nullptr;
        Fn fn = nullptr;
    };
    std::array<Entry, kSlots> slots_{};
};

} // namespace engine::render
