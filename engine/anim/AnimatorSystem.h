// Advances every active animator of a scene once per frame on scaled time, in activation order.
#pragma once

#include "engine/core/SlotList.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Animator;

class AnimatorSystem : public SceneSystem {
public:
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Advance(Scene& scene, float scaledDelta, float unscaledDelta) override;
    int order() const override { return 10; }

private:
    SlotList<Animator> animators_;
};

} // namespace engine
