// engine::gl::FrameTarget: where a frame is drawn before it reaches the window. Without
// multisampling at the window's own size that is the window's framebuffer itself; otherwise an
// offscreen framebuffer (colour and depth renderbuffers with the samples asked for, or fewer
// pixels than the window) that End resolves, and scales, into the window's. Multisampling comes
// only at the window's size (a multisampled frame resolves into one of the same size). Where the
// offscreen functions are not loaded, or the GPU refuses the framebuffer, frames go straight to
// the window.
#pragma once

#include "engine/render/gl/GlApi.h"

namespace engine::gl {

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // Binds where this frame is drawn, for a window of windowW x windowH pixels: samples (0 or 1:
    // none; at most what the GPU offers) and scale (drawn pixels per window pixel, up to 1).
    void Begin(int windowW, int windowH, int samples, double scale);
    // The size this frame is drawn at.
    int width() const { return w_; }
    int height() const { return h_; }
    // The samples this frame is drawn with (0: none).
    int samples() const { return offscreen_ ? samples_ : 0; }
    // Resolves an offscreen frame into the window's framebuffer; the window's is bound after.
    void End();

    void Release();
    // The context is gone with its objects: forgets them without deleting.
    void Lose();

private:
    bool Make(int w, int h, int samples);

    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    int w_ = 0, h_ = 0, samples_ = 0;
    int madeW_ = 0, madeH_ = 0, madeSamples_ = -1; // the offscreen buffers' size and samples
    int windowW_ = 0, windowH_ = 0;
    int maxSamples_ = -1;
    bool offscreen_ = false;
    bool refused_ = false; // the GPU refused an offscreen framebuffer: the window's from now on
};

} // namespace engine::gl
