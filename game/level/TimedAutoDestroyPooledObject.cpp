/*
 * Ties a single life-time sequence to the active state: activation starts it, deactivation stops
 * it, and a finished wait hands the object to the pool. The handle cr is what lets a restart or a
 * deactivation cancel a pending wait.
 */
#include "game/level/TimedAutoDestroyPooledObject.h"

#include "engine/data/Codecs.h"
#include "game/level/PoolingManager.h"

namespace Korvel {

void TimedAutoDestroyPooledObject::OnActivate() {
    StartTimer();
}

void TimedAutoDestroyPooledObject::OnDeactivate() {
    if (cr) StopSequence(cr);
    cr = {};
}

void TimedAutoDestroyPooledObject::StartTimer() {
    if (cr) StopSequence(cr);
    cr = StartSequence(ReleaseAfterLifetime());
}

engine::Sequence TimedAutoDestroyPooledObject::ReleaseAfterLifetime() {
    co_await engine::Seconds(fDestroyAfterSecs);
    // Cleared before the release, which deactivates the copy: OnDeactivate must not stop the
    // sequence that is still running here.
    cr = {};
    if (PoolingManager* pool = PoolingManager::Instance()) pool->ReleasePooledObject(&object(), false);
}

TB_REGISTER_COMPONENT(TimedAutoDestroyPooledObject, 0)

void TimedAutoDestroyPooledObject::DescribeFields(engine::Fields<TimedAutoDestroyPooledObject>& f) {
    f.Field("fDestroyAfterSecs", &TimedAutoDestroyPooledObject::fDestroyAfterSecs);
}

} // namespace Korvel
