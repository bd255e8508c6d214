// AudioManager: the game's music and sound effects. It owns two audio sources on its own object,
// one for the looping background track and one for one-shot effects, picks the track that belongs
// to each new game state and follows the music and effect switches of the game settings.
#pragma once

#include "engine/scene/Component.h"
#include "game/core/GameState.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace Korvel {

class AudioManager : public engine::Component {
    TB_COMPONENT(AudioManager)
    TB_SINGLETON(AudioManager)
public:
    // The switches as last applied, and the volume the music source gets at every track change.
    bool bIsMusicEnabled = true;
    float fMusicVolume = 0.3f;
    bool bIsSfxEnabled = true;

    engine::AudioClip* Track_Menu_BackgroundMusic = nullptr;
    engine::AudioClip* Track_InGame_Run_Normal = nullptr;
    engine::AudioClip* Track_InGame_Paused = nullptr;
    engine::AudioClip* Track_InGame_Finished = nullptr;
    // The short click the interface's buttons play (PlayButtonClick).
    engine::AudioClip* Sfx_ButtonClick = nullptr;

    static void DescribeFields(engine::Fields<AudioManager>& f);

    // Adds the effect source, then the music source, and applies the stored settings.
    void OnCreate() override;
    void OnActivate() override;

    void EnableMusic(bool bEnabled);
    void EnableSoundFx(bool bEnabled);
    void SetBackgroudMusic(engine::AudioClip* clip, bool bPlay);
    // The argument has no effect.
    void PlayBackgroudMusic(bool bReset);
    void PauseBackgroudMusic();
    void PlaySound(engine::AudioClip* clip);
    // Plays Sfx_ButtonClick; bound to the interface's buttons in the scene.
    void PlayButtonClick();

    // The track a new state brings, or nullptr when the state keeps the current music.
    engine::AudioClip* TrackForState(GameState gs) const;

protected:
    engine::AudioSource* asBackgroundMusic = nullptr;
    engine::AudioSource* asSfx = nullptr;

private:
    void OnGameStateChange(GameState gsOld, GameState gsNew);
    void OnMusicActivationChanged();
    void OnSfxActivationChanged();
};

} // namespace Korvel
