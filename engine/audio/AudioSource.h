// A component that plays clips: one current clip (played, paused, resumed, stopped; looping or
// once) and any number of one-shots over it. Playback runs on real time, so a frozen game time
// scale does not stop the music. A source that stops being active stops its sound.
#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/data/Fields.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
    TB_COMPONENT(AudioSource)
public:
    AudioClip* clip = nullptr;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnActivate = false;

    static void DescribeFields(Fields<AudioSource>& f);
    AudioSource() = default;
    ~AudioSource() override;

    // Starts the clip from its beginning (restarting it when it plays).
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Plays clip once at volume times the source's volume, over whatever plays.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);

    // The clip is playing: started, not paused, not stopped, and (unless looping) not yet over.
    bool isPlaying() const;
    bool isPaused() const { return playing_ && paused_; }

    // Applies changes of volume or mute to the sound already playing.
    void SetVolume(float v);
    void SetMute(bool m);

    void OnActivate() override;
    void OnDeactivate() override;

private:
    float effectiveVolume() const { return mute ? 0.0f : volume; }
    double elapsed() const;

    AudioVoice voice_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool playingLoop_ = false;
    float playingLength_ = 0.0f;
    double startTime_ = 0.0;
    double pausedAt_ = 0.0;
};

} // namespace engine
