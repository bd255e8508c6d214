/*
 * Runs two independent countdowns, both advanced in OnFrame: readyLeft drives the flash sprite and
 * pulseLeft drives the ropes. A returned blade starts the first, a touch while the blade is out
 * starts the second, and a new game ends both. Each look is computed from saved authored values
 * and the time left, not from the previous frame's look, so changes never pile up.
 */
#include "game/feedback/BladeCuePlayer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/fx/SpriteRenderer.h"
#include "engine/input/Input.h"
#include "engine/rope/Rope.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/cues/FeedbackEvents.h"
#include "game/hub/GameMotor.h"
#include "game/player/ProjectileController.h"
#include "game/player/ProjectileThrower.h"
#include "game/storage/GameSettingsManager.h"

namespace Korvel {

namespace {

// Linear blend of all four channels: k = 0 gives a and k = 1 gives b. k is not clamped, so callers
// keep it within that range.
engine::Color Mix(const engine::Color& a, const engine::Color& b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

} // namespace

TB_REGISTER_COMPONENT(BladeCuePlayer, 50)

void BladeCuePlayer::DescribeFields(engine::Fields<BladeCuePlayer>& f) {
    f.Field("thrower", &BladeCuePlayer::thrower);
    f.Field("hand", &BladeCuePlayer::hand);
    f.Field("readySeconds", &BladeCuePlayer::readySeconds);
    f.Field("readyStartSize", &BladeCuePlayer::readyStartSize);
    f.Field("readyEndSize", &BladeCuePlayer::readyEndSize);
    f.Field("returnPulseSeconds", &BladeCuePlayer::returnPulseSeconds);
    f.Field("returnPulseColor", &BladeCuePlayer::returnPulseColor);
    f.Field("returnPulseWidth", &BladeCuePlayer::returnPulseWidth);
    f.Field("readyLeft", &BladeCuePlayer::readyLeft);
    f.Field("pulseLeft", &BladeCuePlayer::pulseLeft);
}

void BladeCuePlayer::OnCreate() {
    flash_ = object().GetComponent<engine::SpriteRenderer>();
    if (flash_) {
        // Saved before any flash, because AdvanceFlash overwrites the sprite's alpha as it fades.
        flashColor_ = flash_->color;
        flash_->SetEnabled(false);
    }
}

void BladeCuePlayer::OnActivate() {
    Subscribe<&BladeCuePlayer::OnBladeReturned>(FeedbackEvents::OnBladeReturned());
    if (GameMotor* motor = GameMotor::Instance())
        Subscribe<&BladeCuePlayer::OnPrepareNewGame>(motor->OnPrepareNewGame);
}

void BladeCuePlayer::OnDeactivate() {
    // Leaving the scene: the ropes may already be gone, so they are only forgotten.
    ropes_ = {};
    pulseLeft = 0.0f;
}

// A second return during a flash starts it again from full time.
void BladeCuePlayer::OnBladeReturned() {
    if (!flash_ || readySeconds <= 0.0f) return;
    if (GameSettingsManager::MotionReduced()) return; // no flashes for a player who asked for calm
    readyLeft = readySeconds;
    flash_->SetEnabled(true);
    // A step of zero sets the starting size, alpha and place at once, so the sprite does not
    // appear with the faded look of the last flash.
    AdvanceFlash(0.0f);
}

void BladeCuePlayer::OnPrepareNewGame(bool) {
    readyLeft = 0.0f;
    if (flash_) flash_->SetEnabled(false);
    RestoreRopes();
}

void BladeCuePlayer::OnFrame() {
    const float dt = engine::Time::deltaTime();
    const GameMotor* motor = GameMotor::Instance();
    // BladeIsOut also establishes that thrower is set, which StartPulse relies on without a check
    // of its own.
    if (motor && motor->IsPlaying() && engine::Input::GetMouseButtonDown(0) && BladeIsOut()) StartPulse();
    AdvanceFlash(dt);
    AdvancePulse(dt);
}

// The thrower's states are its own member objects, so comparing addresses tells which one is
// current.
bool BladeCuePlayer::BladeIsOut() const {
    if (!thrower || !thrower->CurrentState) return false;
    const ProjectileBaseState* s = thrower->CurrentState;
    return s == &thrower->ThrowedState || s == &thrower->WaitForPullState || s == &thrower->PullState;
}

void BladeCuePlayer::AdvanceFlash(float dt) {
    if (!flash_ || !flash_->enabled()) return;
    readyLeft = std::max(readyLeft - dt, 0.0f);
    if (readyLeft <= 0.0f) {
        flash_->SetEnabled(false);
        return;
    }
    // With readySeconds 0.45 and 0.15 left, t is 2/3: the size is 0.6 + 1.6 * 2/3, about 1.67, and
    // the alpha is a third of the authored one. OnBladeReturned refuses a readySeconds of 0 or
    // below before it enables the sprite, which guards this division.
    const float t = 1.0f - readyLeft / readySeconds; // 0 at the burst, 1 when it is gone
    const float size = readyStartSize + (readyEndSize - readyStartSize) * t;
    flash_->size = engine::Vec2(size);
    flash_->color = flashColor_;
    flash_->color.a = flashColor_.a * (1.0f - t);
    if (hand) transform().SetPosition(hand->transform().position());
}

void BladeCuePlayer::StartPulse() {
    if (returnPulseSeconds <= 0.0f) return;
    // A touch during a running pulse only refills its time. Saving the looks again would record
    // the lit colour and width as the rope's own, and RestoreRopes would then leave it lit.
    if (pulseLeft <= 0.0f) {
        // Remember each rope's own look, once per pulse, to give it back when the pulse ends.
        ropes_ = {};
        size_t n = 0;
        for (engine::Object* blade : thrower->objectsToThrow) {
            const ProjectileController* controller =
                blade ? blade->GetComponent<ProjectileController>() : nullptr;
            engine::Rope* rope = controller ? controller->GetRope() : nullptr;
            // Blades without a rope use up no slot, and ropes beyond the array's four are left
            // unlit.
            if (!rope || n == ropes_.size()) continue;
            ropes_[n++] = {rope, rope->color, rope->width};
        }
    }
    pulseLeft = returnPulseSeconds;
    AdvancePulse(0.0f);
}

void BladeCuePlayer::AdvancePulse(float dt) {
    if (pulseLeft <= 0.0f) return;
    pulseLeft = std::max(pulseLeft - dt, 0.0f);
    if (pulseLeft <= 0.0f) {
        RestoreRopes();
        return;
    }
    const float k = pulseLeft / returnPulseSeconds; // 1 at the touch, fading to the rope's own look
    for (const PulsedRope& r : ropes_) {
        if (!r.rope) continue;
        r.rope->color = Mix(r.color, returnPulseColor, k);
        // Halfway through, k is 0.5, so a returnPulseWidth of 3 draws the rope at twice its saved
        // width.
        r.rope->width = r.width * (1.0f + (returnPulseWidth - 1.0f) * k);
    }
}

// Clearing each slot after restoring it makes another call do nothing, so this can run when no
// pulse is active, as it does at a new game.
void BladeCuePlayer::RestoreRopes() {
    pulseLeft = 0.0f;
    for (PulsedRope& r : ropes_) {
        if (!r.rope) continue;
        r.rope->color = r.color;
        r.rope->width = r.width;
        r = {};
    }
}

} // namespace Korvel
