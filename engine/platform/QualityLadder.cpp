/*
 * Derives the levels from its two limits alone, keeping no state; the list is never empty, as the
 * entry without multisampling at full ratio is pushed unconditionally.
 */
#include "engine/platform/QualityLadder.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kRatioStep = 0.25;

} // namespace

std::vector<DrawQuality> QualityLadder(int maxSamples, double fullRatio) {
    fullRatio = std::max(1.0, fullRatio);
    std::vector<DrawQuality> ladder;
    for (int samples = maxSamples; samples > 1; samples /= 2)
        ladder.push_back({samples, fullRatio});
    ladder.push_back({0, fullRatio});
    // Ratio 1.6 gives ceil(2.4) = 3 steps: 1.35, 1.1 and, clamped, 1.0; the 1e-9 stops rounding
    // error adding a step.
    const int steps = static_cast<int>(std::ceil((fullRatio - 1.0) / kRatioStep - 1e-9));
    for (int i = 1; i <= steps; ++i)
        ladder.push_back({0, std::max(1.0, fullRatio - kRatioStep * i)});
    return ladder;
}

} // namespace engine
