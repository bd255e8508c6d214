// Advances every active rope of a scene once per frame on scaled time, in activation order.
#pragma once

#include <cstddef>

#include "engine/core/SlotList.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Rope;

class RopeSystem : public SceneSystem {
public:
    void Add(Rope& rope);
    void Remove(Rope& rope);
    void Advance(Scene& scene, float scaledDelta, float unscaledDelta) override;
    int order() const override { return 30; }
    size_t count() const { return ropes_.count(); }

private:
    SlotList<Rope> ropes_;
};

} // namespace engine
