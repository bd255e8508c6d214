/*
 * Runs a scene's tweens from one list. The factory methods fill a Tween and Add gives it an id;
 * Advance then adds up its time, calls Start once the delay has passed, Apply on each step and
 * Finish at the end. Ending a tween just marks it dead, and Compact erases the dead after the
 * outermost Advance, so indexes into the list hold while callbacks run. Adding a tween can move
 * the list's storage, so references into it must not be kept across a callback.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Draws points in a cube and keeps those inside the unit sphere, so that no direction is favoured
// as the cube's corners would be. Points near zero are rejected because dividing by their length
// is unstable. After 16 misses a fixed direction ends the search.
Vec3 RandomUnitVector() {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const Vec3 v{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
        const float len2 = glm::dot(v, v);
        if (len2 > 1e-4f && len2 <= 1.0f) return v / std::sqrt(len2);
    }
    return kRight;
}

} // namespace

TweenSystem& TweenSystem::Of(Scene& scene) {
    return scene.System<TweenSystem>();
}

TweenHandle TweenSystem::Add(Tween tween) {
    // Ids start at 1 and are not reused, so a handle to an ended tween, or a default handle with
    // id 0, finds nothing.
    tween.id = nextId_++;
    if (tween.target && !tween.owner) tween.owner = &tween.target->object();
    tweens_.push_back(std::move(tween));
    return TweenHandle(this, tweens_.back().id);
}

// The start value is left unset here; Start reads it from the transform when the delay is over.
TweenHandle TweenSystem::MoveLocal(Transform& target, const Vec3& to, float duration) {
    Tween t;
    t.kind = TweenKind::MoveLocal;
    t.target = &target;
    t.to = to;
    t.duration = duration;
    return Add(std::move(t));
}

TweenHandle TweenSystem::RotateLocal(Transform& target, const Vec3& eulerDegreesTo, float duration) {
    Tween t;
    t.kind = TweenKind::RotateLocal;
    t.target = &target;
    t.toRotation = EulerDegrees(eulerDegreesTo);
    t.duration = duration;
    return Add(std::move(t));
}

TweenHandle TweenSystem::ScaleLocal(Transform& target, const Vec3& to, float duration) {
    Tween t;
    t.kind = TweenKind::ScaleLocal;
    t.target = &target;
    t.to = to;
    t.duration = duration;
    return Add(std::move(t));
}

TweenHandle TweenSystem::ShakePosition(Transform& target, float duration, float strength, int vibrato,
                                       float randomness, bool fadeOut) {
    Tween t;
    t.kind = TweenKind::ShakePosition;
    t.target = &target;
    t.duration = duration;
    t.strength = strength;
    t.vibrato = vibrato;
    t.randomness = std::clamp(randomness, 0.0f, 180.0f);
    t.fadeOut = fadeOut;
    // The shake works from raw progress in Apply, so this curve, or one set later, does not change
    // it.
    t.ease = Ease::Linear;
    // At least two segments, one out and one back to the origin. A vibrato of 100 over 0.5 seconds
    // gives 50.
    t.segments = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    return Add(std::move(t));
}

TweenHandle TweenSystem::Float(float from, float to, float duration, std::function<void(float)> setter,
                               Object* owner) {
    Tween t;
    t.kind = TweenKind::Float;
    // The number fills all three components, and Apply reads back x.
    t.from = Vec3(from);
    t.to = Vec3(to);
    t.duration = duration;
    t.setter = std::move(setter);
    t.owner = owner;
    return Add(std::move(t));
}

// The pointer is good until the list next grows or is compacted, so look it up again rather than
// store it.
Tween* TweenSystem::Find(uint64_t id) {
    for (Tween& t : tweens_)
        if (t.id == id) return t.dead ? nullptr : &t;
    return nullptr;
}

size_t TweenSystem::activeCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.dead; }));
}

void TweenSystem::Start(Tween& t) {
    t.started = true;
    switch (t.kind) {
    case TweenKind::MoveLocal:
        t.from = t.target->localPosition();
        break;
    case TweenKind::RotateLocal:
        t.fromRotation = t.target->localRotation();
        break;
    case TweenKind::ScaleLocal:
        t.from = t.target->localScale();
        break;
    case TweenKind::ShakePosition:
    case TweenKind::Float:
        break;
    }
}

// The shake's next segment: from the point reached to a new random point (the origin at the end).
void TweenSystem::StepShake(Tween& t) {
    ++t.segment;
    t.segmentFrom = t.segmentTo;
    if (t.segment >= t.segments - 1) {
        t.segmentTo = Vec3(0.0f);
        return;
    }
    if (t.segment == 0) {
        t.direction = RandomUnitVector();
    } else {
        // Turn the reversed last direction by up to `randomness` degrees about a random axis.
        const Vec3 back = -t.direction;
        // The axis is perpendicular to `back`, so the angle drawn below is exactly how far the
        // direction turns.
        Vec3 axis = glm::cross(back, RandomUnitVector());
        // A random vector nearly parallel to `back` gives a cross product too short to normalize;
        // a fixed axis well away from `back` replaces it.
        if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(back, std::fabs(back.y) < 0.9f ? kUp : kRight);
        const float angle = glm::radians(Random::Range(0.0f, t.randomness));
        t.direction = glm::normalize(AngleAxis(angle, glm::normalize(axis)) * back);
    }
    // With 50 segments the first point lies at 0.98 of the strength and the last random one at
    // 0.02.
    const float fade =
        t.fadeOut ? 1.0f - static_cast<float>(t.segment + 1) / static_cast<float>(t.segments) : 1.0f;
    t.segmentTo = t.direction * (t.strength * fade);
}

void TweenSystem::Apply(Tween& t, float progress) {
    const float e = EvaluateEase(t.ease, progress);
    switch (t.kind) {
    case TweenKind::MoveLocal:
        t.target->SetLocalPosition(glm::mix(t.from, t.to, e));
        break;
    case TweenKind::RotateLocal:
        t.target->SetLocalRotation(Slerp(t.fromRotation, t.toRotation, e));
        break;
    case TweenKind::ScaleLocal:
        t.target->SetLocalScale(glm::mix(t.from, t.to, e));
        break;
    case TweenKind::Float:
        if (t.setter) t.setter(Lerp(t.from.x, t.to.x, e));
        break;
    case TweenKind::ShakePosition: {
        Vec3 offset{0.0f};
        if (progress < 1.0f) {
            const float position = progress * static_cast<float>(t.segments);
            // Progress 0.25 over 50 segments gives position 12.5: segment 12, half travelled. The
            // limit covers rounding up to the segment count.
            const int wanted = std::min(static_cast<int>(position), t.segments - 1);
            // A long frame can pass several segments; stepping through each keeps every segment
            // starting where the one before ended.
            while (t.segment < wanted)
                StepShake(t);
            offset = glm::mix(t.segmentFrom, t.segmentTo, position - static_cast<float>(t.segment));
        }
        // Moves by the change in offset alone: from 0.3 to 0.5 adds 0.2, which preserves motion
        // made by others. At progress 1 the offset is zero, so this takes the last one away.
        t.target->SetLocalPosition(t.target->localPosition() + (offset - t.applied));
        t.applied = offset;
        break;
    }
    }
}

void TweenSystem::Finish(size_t index) {
    Tween& t = tweens_[index];
    if (!t.started) Start(t);
    Apply(t, 1.0f);
    // Marked before the callback runs, so a callback that completes or kills this same tween finds
    // it already ended.
    t.dead = true;
    std::function<void()> callback = std::move(t.onComplete);
    if (callback) callback(); // may add tweens: `t` is not used after this
}

void TweenSystem::Complete(uint64_t id) {
    for (size_t i = 0; i < tweens_.size(); ++i)
        if (tweens_[i].id == id && !tweens_[i].dead) {
            Finish(i);
            return;
        }
}

void TweenSystem::Kill(uint64_t id) {
    if (Tween* t = Find(id)) t->dead = true;
}

// Works by index because a callback run by Finish may add tweens and move the list.
int TweenSystem::KillTarget(const Transform& target, bool complete) {
    int count = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].dead || tweens_[i].target != &target) continue;
        ++count;
        if (complete)
            Finish(i);
        else
            tweens_[i].dead = true;
    }
    return count;
}

// Marks instead of clearing, since a callback may call this while Advance is walking the list.
void TweenSystem::KillAll() {
    for (Tween& t : tweens_)
        t.dead = true;
}

void TweenSystem::Advance(Scene&, float scaledDelta, float unscaledDelta) {
    ++advancing_;
    // Tweens added by callbacks during this advance start on the next one.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& t = tweens_[i];
        if (t.dead) continue;
        const float dt = t.unscaled ? unscaledDelta : scaledDelta;
        // A frozen clock stops the delay too, and even a tween of zero duration waits for time to
        // move.
        if (dt <= 0.0f) continue;
        t.elapsed += dt;
        // Times summed from frame steps drift a little: a hair short of the mark counts as there.
        constexpr float kSlack = 1e-5f;
        if (t.elapsed < t.delay - kSlack) continue;
        if (!t.started) Start(t);
        // With delay 0.5 and duration 2, an elapsed time of 1.5 gives run 1.0 and progress 0.5.
        const float run = t.elapsed - t.delay;
        if (t.duration <= 0.0f || run >= t.duration - kSlack) {
            Finish(i);
            continue;
        }
        Apply(t, run / t.duration);
    }
    --advancing_;
    Compact();
}

void TweenSystem::Compact() {
    // A nested Advance leaves the erasing to the outer one, whose indexes would otherwise shift.
    if (advancing_ > 0) return;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.dead; }),
                  tweens_.end());
}

// Goes by each object's beingReleased() flag, not the list passed in. The dead check comes first
// because a dead tween can stay listed after its objects are gone.
void TweenSystem::OnObjectsReleased(const std::vector<Object*>&) {
    // One pass whatever the number of objects: a live tween's owner and target are still there.
    for (Tween& t : tweens_)
        if (!t.dead &&
            ((t.owner && t.owner->beingReleased()) || (t.target && t.target->object().beingReleased())))
            t.dead = true;
}

} // namespace engine
