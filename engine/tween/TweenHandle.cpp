/*
 * Forwards a handle's calls to its tween system by id. The tween is looked up again on each call
 * instead of being kept as a pointer, because the system's list can move its elements; the setters
 * return the handle for chaining.
 */
#include "engine/tween/TweenSystem.h"

namespace engine {

Tween* TweenHandle::Find() const {
    // Null for a default-made handle as well as for an ended tween.
    return system_ ? system_->Find(id_) : nullptr;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (Tween* t = Find()) t->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Tween* t = Find()) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (Tween* t = Find()) t->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (Tween* t = Find()) t->onComplete = std::move(callback);
    return *this;
}

void TweenHandle::Complete() {
    if (system_) system_->Complete(id_);
}

void TweenHandle::Kill() {
    if (system_) system_->Kill(id_);
}

bool TweenHandle::IsActive() const {
    return Find() != nullptr;
}

} // namespace engine
