// One running tween of the tween system and the handle that game code keeps to configure, complete
// or kill it. A handle stays safe after its tween ended: its operations then do nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Forward.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenSystem;

enum class TweenKind { MoveLocal, RotateLocal, ScaleLocal, ShakePosition, Float };

struct Tween {
    uint64_t id = 0;
    TweenKind kind = TweenKind::MoveLocal;
    Transform* target = nullptr; // moved transform (null for Float)
    Object* owner = nullptr;     // the object whose release drops the tween
    float duration = 0.0f;
    float delay = 0.0f;
    float elapsed = 0.0f; // seconds since the tween was created, delay included
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool started = false;
    bool dead = false;
    Vec3 from{0.0f}, to{0.0f};
    Quat fromRotation = IdentityQuat(), toRotation = IdentityQuat();
    std::function<void(float)> setter; // Float tweens
    std::function<void()> onComplete;
    // Shake state: the offset currently applied and the segment being travelled.
    float strength = 0.0f;
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;
    int segments = 1;
    int segment = -1;
    Vec3 segmentFrom{0.0f}, segmentTo{0.0f}, direction{0.0f}, applied{0.0f};
};

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenSystem* system, uint64_t id) : system_(system), id_(id) {}

    // Seconds before the tween starts; its start value is read when it starts.
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    // Runs on real (unscaled) time instead of the game's scaled time.
    TweenHandle& SetUnscaled(bool unscaled = true);
    TweenHandle& OnComplete(std::function<void()> callback);

    // Jumps to the end value and runs the completion callback.
    void Complete();
    // Stops where it is, without the callback.
    void Kill();
    bool IsActive() const;
    uint64_t id() const { return id_; }
    explicit operator bool() const { return IsActive(); }

private:
    Tween* Find() const;
    TweenSystem* system_ = nullptr;
    uint64_t id_ = 0;
};

} // namespace engine
