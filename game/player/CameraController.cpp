/*
 * Drives the camera rig through following, shaking and scripted moves. OnCreate records the
 * authored pose and the offset from the runner; the late-frame step chases that offset while
 * bFollowingPlayer is true, and a new game puts the recorded pose back. The follow and the
 * level-passed move act on this component's transform, whereas a shake acts on the transform of
 * the scene's main camera.
 */
#include "game/player/CameraController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/fx/Camera.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/GamePhases.h"
#include "game/core/LevelOutcome.h"
#include "game/storage/GameSettingsManager.h"

namespace Korvel {

// After the runner's own steps and the path follower, so the follow sees this frame's position.
TB_REGISTER_SINGLETON(CameraController, 200)

void CameraController::DescribeFields(engine::Fields<CameraController>& f) {
    f.Field("goPlayer", &CameraController::goPlayer);
    f.Field("psConfettiLeft", &CameraController::psConfettiLeft);
    f.Field("psConfettiMiddle", &CameraController::psConfettiMiddle);
    f.Field("psConfettiRight", &CameraController::psConfettiRight);
    f.Field("fSmoothTime", &CameraController::fSmoothTime);
    f.Field("bFollowingPlayer", &CameraController::bFollowingPlayer);
    f.Field("v3StartPos", &CameraController::v3StartPos);
    f.Field("v3StartOffset", &CameraController::v3StartOffset);
}

void CameraController::OnCreate() {
    goPlayer = scene().FindObjectByName(kPlayerName);
    v3StartPos = transform().position();
    v3StartEulerAngles = transform().localEulerAngles();
    // With the rig at (0, 8, -10) and the runner at (0, 0, 2) the offset is (0, 8, -12), so a
    // runner at z 20 later puts the goal at z 8.
    if (goPlayer) v3StartOffset = transform().position() - goPlayer->transform().position();
}

// A manager that does not exist at this moment is passed over, so both must be up before this
// component activates for the reset and the confetti to work.
void CameraController::OnActivate() {
    if (GamePhases* phases = GamePhases::Current())
        Subscribe<&CameraController::OnPrepareNewGame>(phases->OnPrepareNewGame);
    if (LevelOutcome* outcome = LevelOutcome::Current())
        Subscribe<&CameraController::PlayConfettiParticles>(outcome->OnLevelCompleted);
}

void CameraController::OnLateFrame() {
    if (!goPlayer || !bFollowingPlayer) return;
    const engine::Vec3 goal = goPlayer->transform().position() + v3StartOffset;
    // v3Velocity is carried over from one frame to the next; starting it from zero each time would
    // make the motion lose its momentum.
    transform().SetPosition(
        engine::SmoothDamp(transform().position(), goal, v3Velocity, fSmoothTime, engine::Time::deltaTime()));
}

void CameraController::OnPrepareNewGame(bool) {
    ResetCameraPosition();
    ResetCameraRotation();
}

void CameraController::ResetCameraPosition() {
    // Sequences stop first, so a shake still waiting out its delay cannot begin after the reset. A
    // running shake is completed next, before the start position is written, so that its final
    // write does not override it.
    StopAllSequences();
    if (camShakeTweener) camShakeTweener.Complete();
    transform().SetPosition(v3StartPos);
}

void CameraController::ResetCameraRotation() {
    transform().SetLocalEulerAngles(v3StartEulerAngles);
}

void CameraController::PlayConfettiParticles() {
    if (GameSettingsManager::MotionReduced()) return; // the player asked for less motion
    if (psConfettiLeft) psConfettiLeft->Play();
    if (psConfettiRight) psConfettiRight->Play();
    if (psConfettiMiddle) psConfettiMiddle->Play();
}

void CameraController::ShakeCamera(float fDelay, float fDuration, float fStrength, int nVibrato,
                                   float fRandomness, bool bFadeOut) {
    StartSequence(Shake(fDelay, fDuration, fStrength, nVibrato, fRandomness, bFadeOut));
}

engine::Sequence CameraController::Shake(float fDelay, float fDuration, float fStrength, int nVibrato,
                                         float fRandomness, bool bFadeOut) {
    // A delay of zero or less still waits one frame, so the shake does not begin within the
    // caller's own step. The motion setting is read after the wait, so a change made during the
    // delay counts.
    if (fDelay > 0.0f)
        co_await engine::Seconds(fDelay);
    else
        co_await engine::NextFrame();
    // Reduced motion: the sequence keeps its timing, the camera stays still.
    if (GameSettingsManager::MotionReduced()) co_return;
    // The handle is kept so that ResetCameraPosition can finish the shake early.
    if (engine::Camera* camera = engine::Camera::Main(scene()))
        camShakeTweener = engine::TweenSystem::Of(scene()).ShakePosition(
            camera->transform(), fDuration, fStrength, nVibrato, fRandomness, bFadeOut);
}

engine::Sequence CameraController::OnPlayerDied(engine::Vec3) {
    engine::Log::Write("cameracontroller player died");
    bFollowingPlayer = false;
    // Started as a sequence of its own: whoever awaits this one goes on after a frame, while the
    // shake runs its 0.25 seconds.
    StartSequence(Shake(0.0f, 0.25f, 0.75f, 30, 90.0f, true));
    co_await engine::NextFrame();
}

engine::Sequence CameraController::OnPlayerPassedLevel() {
    engine::Log::Write("cameracontroller player passed level");
    // Following has to stop first, or the late-frame step would keep writing the position that the
    // tween below is moving.
    bFollowingPlayer = false;
    engine::TweenSystem& tweens = engine::TweenSystem::Of(scene());
    // The height is relative and the rest is fixed: a local y of 8 ends at 28.5, while x goes to 0
    // and z to 5.1.
    const engine::Vec3 local = transform().localPosition();
    tweens.MoveLocal(transform(), engine::Vec3(0.0f, local.y + 20.5f, 5.1f), 2.0f)
        .SetEase(engine::Ease::InOutStrong);
    tweens.RotateLocal(transform(), engine::Vec3(9.45f, -180.0f, 0.0f), 2.0f)
        .SetEase(engine::Ease::InOutStrong);
    // Matches the two-second length of both tweens; the extra frame leaves them room for their
    // last step before the awaiting caller continues.
    co_await engine::Seconds(2.0f);
    co_await engine::NextFrame();
}

} // namespace Korvel
