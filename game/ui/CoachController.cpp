/*
 * Shows a new player when to press and when to let go, with at most one prompt at a time.
 * OnPrepareNewGame decides whether a run is coached; during such a run OnFrame lets Watch compare
 * the button, the runner, the thrower and the enemies ahead. Prompt changes go through SetPrompt,
 * which keeps the two prompt objects, the text field and the time scale in step. Winning the
 * coached level stores the tutorial as played.
 */
#include "game/ui/CoachController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/hub/GameMotor.h"
#include "game/hub/LevelManager.h"
#include "game/objects/EnemyController.h"
#include "game/player/PlayerController.h"
#include "game/player/ProjectileThrower.h"
#include "game/storage/PlayerStatsManager.h"
#include "game/ui/PauseMenuController.h"

namespace Korvel {

namespace {

const char* PromptName(CoachController::Prompt p) {
    switch (p) {
    case CoachController::Prompt::Tap:
        return "Tap";
    case CoachController::Prompt::Release:
        return "Release";
    case CoachController::Prompt::None:
        break;
    }
    return "None";
}

// The nearest standing enemy of the layer in the subtree of t, ahead of `from` by more than 0 and at
// most `reach`, no farther than `halfWidth` to either side. Enemies are not searched inside.
const EnemyController* Nearest(const engine::Transform& t, int layer, const engine::Vec3& from, float reach,
                               float halfWidth, const EnemyController* best, float& bestAhead) {
    for (const engine::Transform* child : t.children()) {
        const engine::Object& o = child->object();
        // Skipping here comes before the recursion, so nothing below an inactive object is found.
        if (!o.activeInScene()) continue;
        if (const EnemyController* enemy = o.GetComponent<EnemyController>()) {
            if (o.layer() != layer || enemy->healthPoint <= 0) continue;
            const engine::Vec3 at = child->position();
            const float ahead = at.z - from.z;
            // With from.z 10, reach 6 and bestAhead 7, an enemy at z 14 is 4 ahead and is taken,
            // then one at z 12 replaces it with 2. One at z 17 is beyond reach, and one at z 10 or
            // less is not ahead.
            if (ahead > 0.0f && ahead <= reach && ahead < bestAhead && std::abs(at.x - from.x) <= halfWidth) {
                best = enemy;
                bestAhead = ahead;
            }
            continue;
        }
        // bestAhead is shared by reference, so an enemy deeper in the tree wins only if it is
        // nearer than the best found so far.
        best = Nearest(*child, layer, from, reach, halfWidth, best, bestAhead);
    }
    return best;
}

} // namespace

TB_REGISTER_COMPONENT(CoachController, 40)

void CoachController::DescribeFields(engine::Fields<CoachController>& f) {
    f.Field("tapPrompt", &CoachController::tapPrompt);
    f.Field("releasePrompt", &CoachController::releasePrompt);
    f.Field("slowTimeScale", &CoachController::slowTimeScale);
    f.Field("laneHalfWidth", &CoachController::laneHalfWidth);
    f.Field("fullPowerSeconds", &CoachController::fullPowerSeconds);
    f.Field("coaching", &CoachController::coaching);
    f.Field("prompt", &CoachController::prompt);
}

void CoachController::OnCreate() {
    // Room for the longest prompt name, so that SetPrompt's later assignments need not allocate.
    prompt.reserve(sizeof("Release"));
}

void CoachController::OnActivate() {
    obstacleLayer_ = scene().LayerFromName(PlayerController::strLayerObstacle);
    if (GameMotor* motor = GameMotor::Instance()) {
        Subscribe<&CoachController::OnPrepareNewGame>(motor->OnPrepareNewGame);
        Subscribe<&CoachController::OnStateChange>(motor->OnStateChange);
    }
    // The level's completion is heard only if the controller already exists when this component is
    // activated.
    LevelManager* level = LevelManager::Instance();
    if (level && level->controller)
        Subscribe<&CoachController::OnLevelCompleted>(level->controller->OnLevelCompleted);
}

void CoachController::OnDeactivate() {
    SetPrompt(Prompt::None);
}

void CoachController::OnPrepareNewGame(bool) {
    SetPrompt(Prompt::None);
    fullPowerTime_ = 0.0f;
    const LevelManager* level = LevelManager::Instance();
    const PlayerStatsManager* stats = PlayerStatsManager::Instance();
    // Level 1 with a tutorial count of 0 is coached; once OnLevelCompleted has stored 1, playing
    // it again is not. Without level data or the statistics manager there is no coaching.
    coaching =
        level && level->datas && level->datas->nLevelNumber == 1 && stats && stats->GetTutorialPlayed() < 1;
}

void CoachController::OnLevelCompleted() {
    // The level number has already moved on; `coaching` still tells which level was won.
    if (!coaching) return;
    coaching = false;
    if (PlayerStatsManager* stats = PlayerStatsManager::Instance()) stats->SetTutorialPlayed(1);
}

void CoachController::OnStateChange(GameState, GameState) {
    const GameMotor* motor = GameMotor::Instance();
    // Hides the prompt at the state change itself instead of waiting for the next OnFrame; a
    // missing motor counts as not playing.
    if (prompt_ != Prompt::None && !(motor && motor->IsPlaying())) SetPrompt(Prompt::None);
}

void CoachController::OnFrame() {
    const GameMotor* motor = GameMotor::Instance();
    const PlayerController* player = PlayerController::Instance();
    // Watch dereferences projectileThrower, so it is tested here. Calling SetPrompt on each idle
    // frame costs little, as it returns when nothing changes.
    if (!coaching || !player || !player->projectileThrower || !motor || !motor->IsPlaying()) {
        SetPrompt(Prompt::None);
        return;
    }
    Watch(*player);
}

void CoachController::Watch(const PlayerController& player) {
    const ProjectileThrower& thrower = *player.projectileThrower;
    const bool held = engine::Input::GetMouseButton(0);
    const bool running = player.CurrentState == &player.RunState;
    const bool inHand = thrower.CurrentState == &thrower.IdleState;
    const bool aiming = thrower.CurrentState == &thrower.ThrowState;

    // Only unbroken time at full power counts: a single frame with the button up, another thrower
    // state or less power puts it back to 0.
    if (aiming && held && thrower.throwPow >= thrower.maxThrowPow)
        fullPowerTime_ += engine::Time::deltaTime();
    else
        fullPowerTime_ = 0.0f;

    // One step per call: a shown prompt first goes back to None, so the other can appear on the
    // next frame at the earliest.
    switch (prompt_) {
    case Prompt::None:
        // Before a throw is charged, the reach is the greatest power the thrower allows; the
        // release prompt uses the power actually held. The enemy test stands last because it walks
        // the level's tree.
        if (running && inHand && !held && EnemyWithin(player, thrower.maxThrowPow))
            SetPrompt(Prompt::Tap);
        else if (running && fullPowerTime_ >= fullPowerSeconds && EnemyWithin(player, thrower.throwPow))
            SetPrompt(Prompt::Release);
        break;
    case Prompt::Tap:
        if (held || !inHand || !running) SetPrompt(Prompt::None);
        break;
    case Prompt::Release:
        // The enemy is not looked for again, so the prompt stays until the player lets go or the
        // state changes, even if the enemy is no longer in reach.
        if (!held || !aiming || !running) SetPrompt(Prompt::None);
        break;
    }
}

const EnemyController* CoachController::EnemyWithin(const PlayerController& player, float reach) const {
    const LevelManager* level = LevelManager::Instance();
    if (!level || !level->trLevelEnvironmentHolder || obstacleLayer_ < 0) return nullptr;
    // Starts beyond reach because Nearest compares with a strict less-than: for reach 6 it starts
    // at 7, so an enemy exactly 6 ahead still counts.
    float bestAhead = reach + 1.0f;
    return Nearest(*level->trLevelEnvironmentHolder, obstacleLayer_, player.transform().position(), reach,
                   laneHalfWidth, nullptr, bestAhead);
}

void CoachController::SetPrompt(Prompt next) {
    // Without this, the per-frame calls would write a log line and update the time scale every
    // frame.
    if (next == prompt_) return;
    prompt_ = next;
    prompt = PromptName(next);
    if (tapPrompt) tapPrompt->SetActive(next == Prompt::Tap);
    if (releasePrompt) releasePrompt->SetActive(next == Prompt::Release);
    engine::Log::Write(next == Prompt::Tap       ? "Coach showed TapPrompt"
                       : next == Prompt::Release ? "Coach showed ReleasePrompt"
                                                 : "Coach hid its prompt");
    // Comes after prompt_ is set, so that anything reading the current prompt from here on gets
    // the new one.
    PauseMenuController::UpdateTimeScale(scene());
}

} // namespace Korvel
