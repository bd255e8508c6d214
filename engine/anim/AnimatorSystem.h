// Advances every active animator of a scene once per frame on scaled time.
#pragma once

#include <vector>

#include "engine/scene/SceneSystem.h"

namespace engine {

class Animator;

class AnimatorSystem : public SceneSystem {
public:
    void Add(Animator* animator);
    void Remove(Animator* animator);
    void Advance(Scene& scene, float scaledDelta, float unscaledDelta) override;
    int order() const override { return 10; }

private:
    std::vector<Animator*> animators_;
};

} // namespace engine
