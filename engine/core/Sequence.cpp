/*
 * Holds one process-wide frame number, 0 until SetSequenceFrame first replaces it.
 */
#include "engine/core/Sequence.h"

namespace engine {
namespace {
int64_t g_frame = 0;
}
int64_t SequenceFrame() {
    return g_frame;
}
void SetSequenceFrame(int64_t frame) {
    g_frame = frame;
}
} // namespace engine
