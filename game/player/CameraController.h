// CameraController: the game's camera rig. It keeps the authored offset from the runner (the scene
// object named "Player"), trailing it with critically damped smoothing after all frame steps; puts
// the rig back to its authored pose at every new game; fires three confetti effects when a level is
// completed; and offers a camera shake with an optional delay.
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class ParticleSystem;
} // namespace engine

namespace Korvel {

class CameraController : public engine::Component {
    TB_COMPONENT(CameraController)
    TB_SINGLETON(CameraController)
public:
    static constexpr const char* kPlayerName = "Player";

    engine::Object* goPlayer = nullptr;

    static void DescribeFields(engine::Fields<CameraController>& f);

    void OnCreate() override;
    void OnActivate() override;
    void OnLateFrame() override;

    // Starts Shake as a timed sequence of this component.
    void ShakeCamera(float fDelay, float fDuration, float fStrength, int nVibrato, float fRandomness,
                     bool bFadeOut);
    engine::Sequence Shake(float fDelay, float fDuration, float fStrength, int nVibrato, float fRandomness,
                           bool bFadeOut);
    // Scripted camera moves offered to the level flow; following stays off afterwards.
    engine::Sequence OnPlayerDied(engine::Vec3 v3EnemyHitPos);
    engine::Sequence OnPlayerPassedLevel();

    bool IsFollowingPlayer() const { return bFollowingPlayer; }
    const engine::Vec3& StartPosition() const { return v3StartPos; }
    const engine::Vec3& StartOffset() const { return v3StartOffset; }

private:
    void ResetCameraPosition();
    void ResetCameraRotation();
    void OnPrepareNewGame(bool isLevelPassed);
    void PlayConfettiParticles();

    engine::Vec3 v3StartPos{0.0f};
    engine::Vec3 v3StartEulerAngles{0.0f};
    engine::Vec3 v3StartOffset{0.0f};
    bool bFollowingPlayer = true;
    engine::ParticleSystem* psConfettiLeft = nullptr;
    engine::ParticleSystem* psConfettiMiddle = nullptr;
    engine::ParticleSystem* psConfettiRight = nullptr;
    float fSmoothTime = 0.1f;
    engine::Vec3 v3Velocity{0.0f};
    engine::TweenHandle camShakeTweener;
};

} // namespace Korvel
