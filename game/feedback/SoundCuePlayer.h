// SoundCuePlayer: the authored sound of each moment of play. It listens to the feedback events
// (throw, blade back, hit, kill, diamond, each gate kind) and to the level's outcome (win, loss)
// and plays the matching clip through the audio manager's effect operation, which obeys the
// effects switch at once. Clips left empty stay silent.
#pragma once

#include "engine/scene/Component.h"
#include "game/cues/FeedbackEvents.h"

namespace engine {
class AudioClip;
}

namespace Korvel {

class SoundCuePlayer : public engine::Component {
    TB_COMPONENT(SoundCuePlayer)
public:
    engine::AudioClip* throwClip = nullptr;
    engine::AudioClip* returnClip = nullptr;
    engine::AudioClip* hitClip = nullptr;
    engine::AudioClip* killClip = nullptr;
    engine::AudioClip* gauntletHitClip = nullptr;
    engine::AudioClip* gauntletKillClip = nullptr;
    engine::AudioClip* diamondClip = nullptr;
    engine::AudioClip* gateDamageClip = nullptr;
    engine::AudioClip* gateRangeClip = nullptr;
    engine::AudioClip* gateIncomeClip = nullptr;
    engine::AudioClip* gateBladesClip = nullptr; // dual and spread shot
    engine::AudioClip* winClip = nullptr;
    engine::AudioClip* loseClip = nullptr;

    static void DescribeFields(engine::Fields<SoundCuePlayer>& f);

    void OnActivate() override;

private:
    void OnBladeThrown();
    void OnBladeReturned();
    void OnEnemyHit(const EnemyHit& hit);
    void OnDiamondPicked(const engine::Vec3& position);
    void OnGatePassed(GateType kind);
    void OnLevelCompleted();
    void OnLevelFailed();
    void Play(engine::AudioClip* clip);
};

} // namespace Korvel
