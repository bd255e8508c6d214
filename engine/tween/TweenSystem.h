// Tweens of a scene: local move, local rotate and local scale over a duration with an ease curve,
// a position shake, and plain float tweens. They advance once per frame after the timed sequences,
// on scaled time unless a tween is set unscaled; a time scale of 0 freezes them. Tweens whose
// object is released are dropped without their callbacks.
//
//     auto& tweens = engine::TweenSystem::Of(scene());
//     tweens.MoveLocal(rig, {0, y + 20.5f, 5.1f}, 2.0f).SetEase(engine::Ease::InOutStrong);
//     shake = tweens.ShakePosition(camera, 0.5f, 3.0f, 100, 100.0f, true);
//     shake.Complete();
#pragma once

#include <vector>

#include "engine/scene/SceneSystem.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenSystem : public SceneSystem {
public:
    // Room for the tweens of a busy moment from the start, so that play does not grow the list.
    TweenSystem() { tweens_.reserve(32); }
    static TweenSystem& Of(Scene& scene);

    TweenHandle MoveLocal(Transform& target, const Vec3& to, float duration);
    TweenHandle RotateLocal(Transform& target, const Vec3& eulerDegreesTo, float duration);
    TweenHandle ScaleLocal(Transform& target, const Vec3& to, float duration);
    // Shakes the local position around where it is when the shake starts: `vibrato` vibrations per
    // second, each towards a new direction up to `randomness` degrees (0..180) away from the
    // reversal of the last one, `strength` far (falling to zero over the duration with fadeOut).
    // The shake adds its offset, so other motion of the transform carries on beneath it; at its end
    // the offset is back to zero.
    TweenHandle ShakePosition(Transform& target, float duration, float strength, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true);
    // Calls setter with a value going from `from` to `to`; dropped with `owner` when given.
    TweenHandle Float(float from, float to, float duration, std::function<void(float)> setter,
                      Object* owner = nullptr);

    // Every tween on target: completed (end values and callbacks) or killed. Returns how many.
    int KillTarget(const Transform& target, bool complete = false);
    void KillAll();
    size_t activeCount() const;

    Tween* Find(uint64_t id);
    void Complete(uint64_t id);
    void Kill(uint64_t id);

    void Advance(Scene& scene, float scaledDelta, float unscaledDelta) override;
    void OnObjectsReleased(const std::vector<Object*>& objects) override;
    int order() const override { return 0; }

private:
    TweenHandle Add(Tween tween);
    void Start(Tween& t);
    void Apply(Tween& t, float progress);
    void Finish(size_t index); // end values, then the callback
    void StepShake(Tween& t);
    void Compact();

    std::vector<Tween> tweens_;
    uint64_t nextId_ = 1;
    int advancing_ = 0;
};

} // namespace engine
