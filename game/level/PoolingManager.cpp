/*
 * Keeps inactive copies of templates ready for reuse. The first frame fills one shared list,
 * GetPooledObject finds an idle copy in it or grows a group, and releasing only deactivates the
 * copy, which stays listed throughout. Being inactive is thus the sole mark of being free. A
 * tracker on each copy reports its destruction, so that the list holds null in place of a dangling
 * pointer.
 */
#include "game/level/PoolingManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace Korvel {

void PoolingManager::OnFirstFrame() {
    listPooledObjects = {};
    for (const PoolObject& group : listObjectsToPool) {
        for (int32_t pass = 0; pass < group.nCount; ++pass) {
            if (group.goToBePooled.empty()) continue;
            const int32_t count = static_cast<int32_t>(group.goToBePooled.size());
            for (int32_t k = 0; k < count; ++k) {
                // Templates are drawn at random with repetition, so one may appear several times
                // in a pass and another not at all.
                engine::Object* templ =
                    group.goToBePooled[static_cast<size_t>(engine::Random::Range(0, count))];
                if (!templ) continue;
                if (engine::Object* copy = MakeCopy(*templ)) listPooledObjects.push_back(copy);
            }
        }
    }
}

engine::Object* PoolingManager::MakeCopy(engine::Object& templ) {
    const engine::Transform& t = templ.transform();
    engine::Object& copy = scene().CreateCopy(templ, t.position(), t.rotation(), nullptr);
    // The tracker goes on while the copy is still active, so that it is created at once: a
    // component first created on activation would miss the destruction of a copy never taken.
    copy.AddComponent<PooledObjectTracker>()->pool = this;
    copy.SetActive(false);
    return &copy;
}

// Returns the copy still inactive, and the caller has to activate it: until then another call with
// the same arguments can return the same object.
engine::Object* PoolingManager::GetPooledObject(const std::string& strLayer, const std::string& strTag) {
    const engine::Scene& s = scene();
    for (engine::Object* go : listPooledObjects) {
        if (!go || go->activeInScene() || go->destroyPending()) continue;
        if (s.LayerToName(go->layer()) != strLayer) continue;
        // An empty strTag accepts any tag, so the layer alone decides.
        if (strTag.empty() || go->CompareTag(strTag)) return go;
    }
    for (const PoolObject& group : listObjectsToPool) {
        // Growth is the last resort, and the first expandable group of that layer settles it: if
        // the drawn template is null the call returns null without trying later groups.
        if (group.goToBePooled.empty() || group.strLayerName != strLayer || !group.bExpandableList) continue;
        engine::Log::Write("<color='red'>Expand List</color> -> " + strLayer);
        const int32_t count = static_cast<int32_t>(group.goToBePooled.size());
        engine::Object* templ = group.goToBePooled[static_cast<size_t>(engine::Random::Range(0, count))];
        if (!templ) return nullptr;
        engine::Object* copy = MakeCopy(*templ);
        listPooledObjects.push_back(copy);
        return copy;
    }
    return nullptr;
}

void PoolingManager::ReleasePooledObject(engine::Object* go, bool bScaleDown) {
    if (!go || go->destroyPending()) return;
    // Moved to the root first, so that destroying the former parent doesn't take the pooled copy
    // with it.
    go->transform().SetParent(nullptr, true);
    go->SetActive(false);
    // GetPooledObject doesn't restore the scale, so whoever takes a copy released this way must
    // set it again.
    if (bScaleDown) go->transform().SetLocalScale(engine::Vec3(0.0f));
}

void PoolingManager::ReleaseAllPooledObjects(const std::string& strLayer) {
    // Destroyed copies leave null entries behind; they are removed first because the loop below
    // dereferences entries unchecked.
    std::erase_if(listPooledObjects,
                  [](engine::Object* go) { return go == nullptr || go->destroyPending(); });
    int released = 0;
    const engine::Scene& s = scene();
    // Index walk: a release never changes the list.
    for (size_t i = 0; i < listPooledObjects.size(); ++i) {
        engine::Object* go = listPooledObjects[i];
        if (!go->activeInScene()) continue;
        if (strLayer.empty()) {
            ReleasePooledObject(go, false);
        } else if (s.LayerToName(go->layer()) == strLayer) {
            ReleasePooledObject(go, false);
            ++released;
        }
    }
    engine::Log::Write("<color='blue'>Released by layer </color> <color='white'>" + strLayer +
                       "</color><color='green'> " + std::to_string(released) + "</color>");
}

void PoolingManager::ForgetDestroyed(engine::Object* go) {
    // The entry is blanked rather than erased, so the list keeps its size and a walk in progress
    // stays valid if a copy is destroyed during it.
    std::replace(listPooledObjects.begin(), listPooledObjects.end(), go,
                 static_cast<engine::Object*>(nullptr));
}

void PooledObjectTracker::OnDestroy() {
    // The pointer is used only if it is still the current manager, since the manager may be gone
    // before its copies; comparing addresses doesn't touch the object.
    if (pool && pool == PoolingManager::Instance()) pool->ForgetDestroyed(&object());
}

// Filled before the level manager's first frame starts the first game, whose preparation takes blades.
TB_REGISTER_SINGLETON(PoolingManager, -100)
TB_REGISTER_COMPONENT(PooledObjectTracker, 0)

void PoolingManager::DescribeFields(engine::Fields<PoolingManager>& f) {
    f.Field("listObjectsToPool", &PoolingManager::listObjectsToPool);
}

} // namespace Korvel
