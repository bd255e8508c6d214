// Maps the objects and components of a copied tree to their copies while Scene::CreateCopy copies
// their fields; anything outside the tree maps to itself.
#pragma once

#include <utility>
#include <vector>

#include "engine/scene/Forward.h"

namespace engine {

class CopyContext {
public:
    Object* Map(Object* original) const;
    Component* Map(Component* original) const;
    Transform* Map(Transform* original) const;
    template <class T> T* MapAs(T* original) const {
        return static_cast<T*>(Map(static_cast<Component*>(original)));
    }

    // Each original of the tree with its copy, sorted by the original's address for Map.
    std::vector<std::pair<const Object*, Object*>> objects;
    std::vector<std::pair<const Component*, Component*>> components;
};

} // namespace engine
