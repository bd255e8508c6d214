/*
 * Holds one process-wide text size factor, kept between 0.5 and 2 when set.
 */
#include "engine/ui/TextScale.h"

#include <algorithm>

namespace engine::ui {
namespace {

float g_scale = 1.0f;

} // namespace

float TextScale() {
    return g_scale;
}

void SetTextScale(float scale) {
    g_scale = std::clamp(scale, 0.5f, 2.0f);
}

} // namespace engine::ui
