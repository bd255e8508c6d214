// PoolingManager: keeps ready-made, inactive copies of authored templates so that blades and
// short-lived effects are taken and given back during a run instead of created and destroyed.
// Copies are found by layer name (and optionally tag); an inactive copy is free, an active one
// taken. Filled on the first frame; a group may allow it to grow when no copy is free.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/level/PoolObject.h"

namespace Korvel {

class PoolingManager : public engine::Component {
    TB_COMPONENT(PoolingManager)
    TB_SINGLETON(PoolingManager)
public:
    std::vector<PoolObject> listObjectsToPool;
    // Every copy the pool owns, in creation order.
    std::vector<engine::Object*> listPooledObjects;

    static void DescribeFields(engine::Fields<PoolingManager>& f);

    // Fills the pool.
    void OnFirstFrame() override;

    // A free copy of the layer (and tag, when one is given), or a new one from an expandable group
    // of that layer; returned inactive. Nothing when neither exists.
    engine::Object* GetPooledObject(const std::string& strLayer, const std::string& strTag = "");
    // Gives a copy back: parentless at its world position, inactive; scale zero with bScaleDown.
    void ReleasePooledObject(engine::Object* go, bool bScaleDown);
    // Gives back every taken copy, or every taken copy of one layer (empty = all layers).
    void ReleaseAllPooledObjects(const std::string& strLayer = "");

    // Called by a copy's tracker when the copy is destroyed by someone else.
    void ForgetDestroyed(engine::Object* go);

private:
    engine::Object* MakeCopy(engine::Object& templ);
};

// Put on every pool copy: tells the pool when the copy has been destroyed, so that the pool never
// touches a gone object.
class PooledObjectTracker : public engine::Component {
    TB_COMPONENT(PooledObjectTracker)
public:
    PoolingManager* pool = nullptr;
    static void DescribeFields(engine::Fields<PooledObjectTracker>&) {}
    void OnDestroy() override;
};

} // namespace Korvel
