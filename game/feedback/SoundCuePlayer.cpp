/*
 * Turns each event into one clip choice and sends it through Play to the audio manager. The
 * handlers keep no state and test neither the effects switch nor an empty clip, since
 * AudioManager::PlaySound drops both cases.
 */
#include "game/feedback/SoundCuePlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/data/Codecs.h"
#include "game/feedback/AudioManager.h"
#include "game/hub/LevelController.h"
#include "game/hub/LevelManager.h"

namespace Korvel {

TB_REGISTER_COMPONENT(SoundCuePlayer, 0)

void SoundCuePlayer::DescribeFields(engine::Fields<SoundCuePlayer>& f) {
    f.Field("throwClip", &SoundCuePlayer::throwClip);
    f.Field("returnClip", &SoundCuePlayer::returnClip);
    f.Field("hitClip", &SoundCuePlayer::hitClip);
    f.Field("killClip", &SoundCuePlayer::killClip);
    f.Field("gauntletHitClip", &SoundCuePlayer::gauntletHitClip);
    f.Field("gauntletKillClip", &SoundCuePlayer::gauntletKillClip);
    f.Field("diamondClip", &SoundCuePlayer::diamondClip);
    f.Field("gateDamageClip", &SoundCuePlayer::gateDamageClip);
    f.Field("gateRangeClip", &SoundCuePlayer::gateRangeClip);
    f.Field("gateIncomeClip", &SoundCuePlayer::gateIncomeClip);
    f.Field("gateBladesClip", &SoundCuePlayer::gateBladesClip);
    f.Field("winClip", &SoundCuePlayer::winClip);
    f.Field("loseClip", &SoundCuePlayer::loseClip);
}

void SoundCuePlayer::OnActivate() {
    Subscribe<&SoundCuePlayer::OnBladeThrown>(FeedbackEvents::OnBladeThrown());
    Subscribe<&SoundCuePlayer::OnBladeReturned>(FeedbackEvents::OnBladeReturned());
    Subscribe<&SoundCuePlayer::OnEnemyHit>(FeedbackEvents::OnEnemyHit());
    Subscribe<&SoundCuePlayer::OnDiamondPicked>(FeedbackEvents::OnDiamondPicked());
    Subscribe<&SoundCuePlayer::OnGatePassed>(FeedbackEvents::OnGatePassed());
    // The win and loss events belong to the level's controller, reached through the level manager.
    // If either is missing at activation, those two sounds are not subscribed, while the feedback
    // events above still are.
    LevelManager* manager = LevelManager::Instance();
    if (LevelController* hub = manager ? manager->controller : nullptr) {
        Subscribe<&SoundCuePlayer::OnLevelCompleted>(hub->OnLevelCompleted);
        Subscribe<&SoundCuePlayer::OnLevelFailed>(hub->OnLevelFailed);
    }
}

void SoundCuePlayer::OnBladeThrown() {
    Play(throwClip);
}

void SoundCuePlayer::OnBladeReturned() {
    Play(returnClip);
}

// Picks one of four clips, so a killing cut plays the kill sound instead of the hit sound, not on
// top of it. A cut that leaves healthLeft at 0 or at -1 counts as a kill alike.
void SoundCuePlayer::OnEnemyHit(const EnemyHit& hit) {
    if (hit.gauntlet)
        Play(hit.killed() ? gauntletKillClip : gauntletHitClip);
    else
        Play(hit.killed() ? killClip : hitClip);
}

void SoundCuePlayer::OnDiamondPicked(const engine::Vec3&) {
    Play(diamondClip);
}

// The kind is tested as flags in a fixed order and the first match wins, so a gate plays at most
// one sound: one carrying both Damage and Range plays only the damage clip. A kind that matches
// none of the tests stays silent.
void SoundCuePlayer::OnGatePassed(GateType kind) {
    if (HasFlag(kind, GateType::Damage))
        Play(gateDamageClip);
    else if (HasFlag(kind, GateType::Range))
        Play(gateRangeClip);
    else if (HasFlag(kind, GateType::Income))
        Play(gateIncomeClip);
    else if (HasFlag(kind, GateType::DualShot) || HasFlag(kind, GateType::SpreadShot))
        Play(gateBladesClip);
}

void SoundCuePlayer::OnLevelCompleted() {
    Play(winClip);
}

void SoundCuePlayer::OnLevelFailed() {
    Play(loseClip);
}

// The manager is looked up at each cue, not stored, so a cue raised while there is none is dropped
// and not played later.
void SoundCuePlayer::Play(engine::AudioClip* clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(clip);
}

} // namespace Korvel
