// Forward declarations of the scene layer.
#pragma once

namespace engine {
class Object;
class Transform;
class Component;
class Scene;
class Collider;
struct ComponentType;
} // namespace engine
