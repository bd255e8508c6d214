/*
 * Tracks one current sound by the real-time clock instead of asking the device whether it has
 * ended. Play() notes the start time and length, Pause() and UnPause() keep paused time out of the
 * elapsed time, and isPlaying() compares the two. The playing and paused flags gate each call that
 * uses the voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/data/Codecs.h"

namespace engine {

void AudioSource::DescribeFields(Fields<AudioSource>& f) {
    f.Field("clip", &AudioSource::clip);
    f.Field("volume", &AudioSource::volume);
    f.Field("loop", &AudioSource::loop);
    f.Field("mute", &AudioSource::mute);
    f.Field("playOnActivate", &AudioSource::playOnActivate);
}

void AudioSource::Play() {
    if (!clip) return;
    Stop();
    voice_ = AudioOutput().Play(*this, *clip, effectiveVolume(), loop);
    playing_ = true;
    paused_ = false;
    // Copied so that later edits to loop or clip do not affect how the running sound's end is
    // judged.
    playingLoop_ = loop;
    playingLength_ = clip->length();
    startTime_ = Time::realtimeSinceStartup();
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    pausedAt_ = Time::realtimeSinceStartup();
    AudioOutput().Pause(voice_);
}

void AudioSource::UnPause() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    // Moves the start forward by the pause: started at 10, paused at 12 and resumed at 15 gives
    // 13, so elapsed() is still 2.
    startTime_ += Time::realtimeSinceStartup() - pausedAt_;
    AudioOutput().Resume(voice_);
}

void AudioSource::Stop() {
    if (!playing_) return;
    // Must be worked out before the flags are cleared. A paused sound also fails isPlaying() but
    // has not ended, so it is tested separately.
    const bool ended = !paused_ && !isPlaying();
    playing_ = false;
    paused_ = false;
    if (ended)
        AudioOutput().Release(voice_);
    else
        AudioOutput().Stop(voice_);
    voice_ = 0;
}

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) return;
    AudioOutput().PlayOneShot(*this, *oneShot, mute ? 0.0f : volume * volumeScale);
}

double AudioSource::elapsed() const {
    return (paused_ ? pausedAt_ : Time::realtimeSinceStartup()) - startTime_;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_) return false;
    return playingLoop_ || elapsed() < static_cast<double>(playingLength_);
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (playing_) AudioOutput().SetVolume(voice_, effectiveVolume());
}

void AudioSource::SetMute(bool m) {
    mute = m;
    if (playing_) AudioOutput().SetVolume(voice_, effectiveVolume());
}

void AudioSource::OnActivate() {
    if (playOnActivate) Play();
}

void AudioSource::OnDeactivate() {
    Stop();
}

TB_REGISTER_COMPONENT(AudioSource, 0)

} // namespace engine
