/*
 * Brackets a frame: Begin() opens a store batch, End() commits it, then flushes both logs.
 */
#include "engine/scene/FrameOutputs.h"

#include "engine/analytics/Analytics.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine::FrameOutputs {

void Begin() {
    Store().BeginBatch();
}

void End() {
    Store().Commit();
    Log::Flush();
    Analytics::Flush();
}

} // namespace engine::FrameOutputs
