// A per-scene service that the frame loop drives at fixed points: physics overlap detection after
// each physics step, and the advance of tweens, animators, particles and ropes after the timed
// sequences. Systems are created on first use by type (Scene::System<T>()).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/Forward.h"

namespace engine {

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After every component's OnPhysicsStep within one physics step.
    virtual void AfterPhysicsStep(Scene& scene) {}
    // Once per frame after the timed sequences (scaled and unscaled frame time in seconds).
    virtual void Advance(Scene& scene, float scaledDelta, float unscaledDelta) {}
    // Just before the memory of these objects is released at the end of the frame (one call per
    // destruction round; each of them reports beingReleased() until it goes).
    virtual void OnObjectsReleased(const std::vector<Object*>& objects) {}
    // Lower runs first among systems.
    virtual int order() const { return 0; }
};

// Each kind of system gets a small number of its own on first use: a scene finds its system of a
// kind by that number instead of by a hash of the type.
size_t NextSceneSystemKind();
template <class T> size_t SceneSystemKind() {
    static const size_t kind = NextSceneSystemKind();
    return kind;
}

} // namespace engine
