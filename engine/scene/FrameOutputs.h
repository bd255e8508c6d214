// What a frame makes durable when it completes: the store's writes of the frame committed in one
// transaction, and the buffered lines of the debug log and the analytics log flushed. The frame loop
// opens each frame with Begin() and closes it with End(); a write made outside a frame is saved at
// once.
#pragma once

namespace engine::FrameOutputs {

void Begin();
void End();

} // namespace engine::FrameOutputs
