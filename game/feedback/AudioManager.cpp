/*
 * Two kinds of event drive the music: a new game state chooses the track, and a settings change
 * turns the switch on or off. Both end in PlayBackgroudMusic, which starts the source only when a
 * clip is assigned, music is on and nothing is playing yet, so either may come first. Effects take
 * a shorter path, through PlaySound, where the effects flag is tested at each call.
 */
#include "game/feedback/AudioManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/data/Codecs.h"
#include "engine/scene/Object.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Operations.h"
#include "game/hub/GameMotor.h"
#include "game/storage/GameSettingsManager.h"
#include "game/storage/StorageKeys.h"
#include "game/storage/StoredValues.h"

namespace Korvel {

void AudioManager::DescribeFields(engine::Fields<AudioManager>& f) {
    f.Field("bIsMusicEnabled", &AudioManager::bIsMusicEnabled);
    f.Field("fMusicVolume", &AudioManager::fMusicVolume);
    f.Field("bIsSfxEnabled", &AudioManager::bIsSfxEnabled);
    f.Field("Track_Menu_BackgroundMusic", &AudioManager::Track_Menu_BackgroundMusic);
    f.Field("Track_InGame_Run_Normal", &AudioManager::Track_InGame_Run_Normal);
    f.Field("Track_InGame_Paused", &AudioManager::Track_InGame_Paused);
    f.Field("Track_InGame_Finished", &AudioManager::Track_InGame_Finished);
    f.Field("Sfx_ButtonClick", &AudioManager::Sfx_ButtonClick);
}

void AudioManager::OnCreate() {
    asSfx = object().AddComponent<engine::AudioSource>();
    asBackgroundMusic = object().AddComponent<engine::AudioSource>();
    // No track is assigned yet, so applying the music switch starts nothing.
    OnMusicActivationChanged();
    OnSfxActivationChanged();
}

// Either manager may be absent. Its subscriptions are then skipped, and the switches keep what
// OnCreate applied until someone calls EnableMusic or EnableSoundFx directly.
void AudioManager::OnActivate() {
    if (GameMotor* motor = GameMotor::Instance())
        Subscribe<&AudioManager::OnGameStateChange>(motor->OnStateChange);
    if (GameSettingsManager* settings = GameSettingsManager::Instance()) {
        Subscribe<&AudioManager::OnMusicActivationChanged>(settings->OnMusicActivationChanged);
        Subscribe<&AudioManager::OnSfxActivationChanged>(settings->OnSfxActivationChanged);
    }
}

// Switching off pauses but leaves the clip assigned, so switching on again plays whichever track
// was set last, even one set while music was off.
void AudioManager::EnableMusic(bool bEnabled) {
    bIsMusicEnabled = bEnabled;
    if (bIsMusicEnabled)
        PlayBackgroudMusic(false);
    else
        PauseBackgroudMusic();
}

// Stops nothing: the flag is read when a sound is requested, so an effect already started is not
// cut off here.
void AudioManager::EnableSoundFx(bool bEnabled) {
    bIsSfxEnabled = bEnabled;
}

// Setting the track that is already playing leaves it running: PLAYING_TUTORIAL and PLAYING share
// a clip, so a change between them does not restart the music. A null clip changes nothing.
void AudioManager::SetBackgroudMusic(engine::AudioClip* clip, bool bPlay) {
    if (!clip || !asBackgroundMusic) return;
    // A source handed a different track stops the old one, so the new one is what plays next.
    if (asBackgroundMusic->clip != clip) asBackgroundMusic->Stop();
    asBackgroundMusic->clip = clip;
    asBackgroundMusic->SetVolume(fMusicVolume);
    asBackgroundMusic->loop = true;
    if (bPlay) PlayBackgroudMusic(false);
}

void AudioManager::PlayBackgroudMusic(bool) {
    if (!asBackgroundMusic || !asBackgroundMusic->clip || !bIsMusicEnabled) return;
    if (asBackgroundMusic->isPlaying()) return;
    asBackgroundMusic->Play();
}

void AudioManager::PauseBackgroudMusic() {
    engine::Log::Write("PauseBackgroudMusic");
    if (!asBackgroundMusic || !asBackgroundMusic->clip || !asBackgroundMusic->isPlaying()) return;
    asBackgroundMusic->Pause();
}

void AudioManager::PlaySound(engine::AudioClip* clip) {
    if (!asSfx || !clip || !bIsSfxEnabled) return;
    // Full scale for each effect; fMusicVolume is applied to the music source only.
    asSfx->PlayOneShot(clip, 1.0f);
}

void AudioManager::PlayButtonClick() {
    PlaySound(Sfx_ButtonClick);
}

engine::AudioClip* AudioManager::TrackForState(GameState gs) const {
    switch (gs) {
    case GameState::NONE:
    case GameState::INITIALIZED:
        return Track_Menu_BackgroundMusic;
    case GameState::PLAYING:
    case GameState::PLAYING_TUTORIAL:
        return Track_InGame_Run_Normal;
    case GameState::PAUSED:
    case GameState::RESUMING:
    case GameState::REVIVEING:
        return Track_InGame_Paused;
    case GameState::FINISHED_WAITING_USER_ACTION:
    case GameState::FINISHED:
        return Track_InGame_Finished;
    case GameState::INITIALIZING:
    case GameState::PREPARING_NEW_GAME:
    case GameState::READY_TO_RUN:
    case GameState::STARTING_TO_RUN:
        break;
    }
    // The preparing states land here and keep the current music. If INITIALIZED leads through
    // READY_TO_RUN to PLAYING, the menu track lasts until PLAYING.
    return nullptr;
}

// A track field left unassigned also gives nullptr, so entering its state leaves the music as it
// was.
void AudioManager::OnGameStateChange(GameState, GameState gsNew) {
    if (engine::AudioClip* track = TrackForState(gsNew)) SetBackgroudMusic(track, true);
}

// The settings live in the store; without a settings manager in the scene the flags are read there
// directly, so a scene that lists the audio first still starts with the player's choice.
void AudioManager::OnMusicActivationChanged() {
    const GameSettingsManager* settings = GameSettingsManager::Instance();
    const int nEnabled =
        settings ? settings->GetMusicIsEnabled() : StoredValues::GetInt(StorageKeys::kMusicEnabled);
    EnableMusic(nEnabled > 0);
}

// Uses the same fallback to the store as the music switch; a stored value of 0 or below means off.
void AudioManager::OnSfxActivationChanged() {
    const GameSettingsManager* settings = GameSettingsManager::Instance();
    const int nEnabled =
        settings ? settings->GetSoundFxIsEnabled() : StoredValues::GetInt(StorageKeys::kSfxEnabled);
    EnableSoundFx(nEnabled > 0);
}

TB_REGISTER_SINGLETON(AudioManager, 0)
TB_BIND_OPERATION(AudioManager, PlayButtonClick)

} // namespace Korvel
