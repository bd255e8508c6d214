/*
 * Routes each frame either straight to the window or through an offscreen framebuffer. Begin
 * settles the sample count and size and binds the destination, the caller draws at width() by
 * height(), and End copies an offscreen result into the window. Make keeps its buffers between
 * frames and rebuilds them when size or samples change; once it fails, refused_ sends later frames
 * directly to the window.
 */
#include "engine/render/gl/FrameTarget.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

FrameTarget::~FrameTarget() {
    Release();
}

void FrameTarget::Begin(int windowW, int windowH, int samples, double scale) {
    windowW_ = std::max(1, windowW);
    windowH_ = std::max(1, windowH);
    if (TargetFunctionsLoaded() && maxSamples_ < 0) {
        GLint most = 0;
        GetIntegerv(MAX_SAMPLES, &most);
        maxSamples_ = std::max(0, static_cast<int>(most));
    }
    // A request of 8 on a GPU offering 4 becomes 4, and an unknown limit (-1) counts as 0.
    samples = samples > 1 ? std::min(samples, std::max(0, maxSamples_)) : 0;
    if (samples > 1) scale = 1.0;
    scale = std::clamp(scale, 0.1, 1.0);
    // At scale 0.5 a 1280x720 window is drawn at 640x360; the floor of 1 keeps a tiny window from
    // rounding to an empty buffer.
    w_ = std::max(1, static_cast<int>(std::lround(windowW_ * scale)));
    h_ = std::max(1, static_cast<int>(std::lround(windowH_ * scale)));
    if (samples < 2) samples = 0;
    offscreen_ = !refused_ && TargetFunctionsLoaded() && (samples > 0 || w_ != windowW_ || h_ != windowH_);
    if (offscreen_ && !Make(w_, h_, samples)) {
        refused_ = true;
        offscreen_ = false;
    }
    if (!offscreen_) {
        w_ = windowW_;
        h_ = windowH_;
        if (TargetFunctionsLoaded()) BindFramebuffer(FRAMEBUFFER, 0);
        return;
    }
    samples_ = samples;
    BindFramebuffer(FRAMEBUFFER, fbo_);
}

bool FrameTarget::Make(int w, int h, int samples) {
    if (fbo_ && w == madeW_ && h == madeH_ && samples == madeSamples_) return true;
    Release();
    GenFramebuffers(1, &fbo_);
    BindFramebuffer(FRAMEBUFFER, fbo_);
    GenRenderbuffers(1, &color_);
    BindRenderbuffer(RENDERBUFFER, color_);
    RenderbufferStorageMultisample(RENDERBUFFER, samples, static_cast<GLenum>(RGBA8), w, h);
    FramebufferRenderbuffer(FRAMEBUFFER, COLOR_ATTACHMENT0, RENDERBUFFER, color_);
    GenRenderbuffers(1, &depth_);
    BindRenderbuffer(RENDERBUFFER, depth_);
    RenderbufferStorageMultisample(RENDERBUFFER, samples, DEPTH_COMPONENT24, w, h);
    FramebufferRenderbuffer(FRAMEBUFFER, DEPTH_ATTACHMENT, RENDERBUFFER, depth_);
    BindRenderbuffer(RENDERBUFFER, 0);
    const bool complete = CheckFramebufferStatus(FRAMEBUFFER) == FRAMEBUFFER_COMPLETE;
    BindFramebuffer(FRAMEBUFFER, 0);
    if (!complete) {
        Release();
        return false;
    }
    madeW_ = w;
    madeH_ = h;
    madeSamples_ = samples;
    return true;
}

void FrameTarget::End() {
    if (!offscreen_) return;
    BindFramebuffer(READ_FRAMEBUFFER, fbo_);
    BindFramebuffer(DRAW_FRAMEBUFFER, 0);
    const bool sameSize = w_ == windowW_ && h_ == windowH_;
    // Equal sizes copy pixel for pixel; a smaller frame is stretched with linear filtering.
    BlitFramebuffer(0, 0, w_, h_, 0, 0, windowW_, windowH_, COLOR_BUFFER_BIT, sameSize ? NEAREST : LINEAR);
    BindFramebuffer(FRAMEBUFFER, 0);
    w_ = windowW_;
    h_ = windowH_;
}

void FrameTarget::Release() {
    if (fbo_) DeleteFramebuffers(1, &fbo_);
    // GL ignores the name 0 in a delete, so a half-built pair can go in one call.
    GLuint buffers[] = {color_, depth_};
    if (color_ || depth_) DeleteRenderbuffers(2, buffers);
    fbo_ = color_ = depth_ = 0;
    madeW_ = madeH_ = 0;
    madeSamples_ = -1;
}

void FrameTarget::Lose() {
    fbo_ = color_ = depth_ = 0;
    madeW_ = madeH_ = 0;
    madeSamples_ = -1;
    // A new context may offer a different limit, so Begin asks again.
    maxSamples_ = -1;
}

} // namespace engine::gl
