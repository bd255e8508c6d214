/*
 * Turns debug log lines, enemy hits and stored upgrade levels into funnel steps, all passing
 * through Reach, which lets each step out once.
 */
#include "app/telemetry/funnel/PlayFunnel.h"

#include "engine/store/KeyValueStore.h"
#include "game/cues/FeedbackEvents.h"
#include "game/storage/StorageKeys.h"

namespace {

// Indexed by Step, so the order must match the enum.
constexpr const char* kNames[] = {"run_started", "first_throw", "first_hit", "first_kill", "first_upgrade"};

} // namespace

PlayFunnel::PlayFunnel(Listener& listener)
    : listener_(listener),
      hits_(Korvel::FeedbackEvents::OnEnemyHit().Subscribe<&PlayFunnel::OnEnemyHit>(this)) {}

void PlayFunnel::Reach(Step step) {
    if (reached_[step]) return;
    // Set before the listener is called, so a nested call cannot report the step twice.
    reached_[step] = true;
    listener_.FunnelStep(kNames[step]);
}

void PlayFunnel::SeeLine(std::string_view line) {
    if (line == "Player entered RunState") Reach(RunStarted);
    if (line == "Projectile entered ThrowedState") Reach(FirstThrow);
}

void PlayFunnel::OnEnemyHit(const Korvel::EnemyHit& hit) {
    Reach(FirstHit);
    if (hit.killed()) Reach(FirstKill);
}

void PlayFunnel::Frame(double now) {
    if (reached_[FirstUpgrade] || now < nextLook_) return;
    nextLook_ = now + kStoreLook;
    namespace keys = Korvel::StorageKeys;
    const engine::KeyValueStore& s = engine::Store();
    const int levels = s.GetInt(keys::kDamageLevel, keys::kDamageLevelDefault) +
                       s.GetInt(keys::kMaxThrowLevel, keys::kMaxThrowLevelDefault) +
                       s.GetInt(keys::kIncomeLevel, keys::kIncomeLevelDefault);
    // The first look only sets the baseline, since levels may remain from earlier runs: 3 then 4
    // reports the step, 3 then 3 does not.
    if (firstLevels_ < 0)
        firstLevels_ = levels;
    else if (levels > firstLevels_)
        Reach(FirstUpgrade);
}
