// engine::QualityLadder: what each level of the adaptive quality (engine::FrameQuality) draws
// with, best first. Multisampling goes first (the most samples the GPU offers, then half, then
// none) at the full pixel ratio, then the pixel ratio itself in quarter steps down to one drawn
// pixel per window point (a window's points, a page's CSS pixels). A platform that cannot change
// its multisampling asks for none and gets the pixel ratio steps alone.
#pragma once

#include <vector>

namespace engine {

struct DrawQuality {
    int samples = 0;         // multisampling (0: none)
    double pixelRatio = 1.0; // drawn pixels per window point
    bool operator==(const DrawQuality&) const = default;
};

// maxSamples: the most samples to use (0 or 1: no multisampling steps); fullRatio: the screen's
// pixels per point (1 and up; less counts as 1).
std::vector<DrawQuality> QualityLadder(int maxSamples, double fullRatio);

} // namespace engine
