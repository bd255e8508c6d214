/*
 * Keeps a table of playing voices so that later calls can be traced by clip and source, and passes
 * each call on to the inner device if there is one. Play fills the table under a number of this
 * device's own, and the other voice calls translate that number through InnerVoice. One-shots get
 * no entry, so they are traced once and cannot be paused or stopped.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Trace.h"
#include "engine/scene/Object.h"

namespace engine {
namespace {

const char* KindOf(bool loop) {
    return loop ? "music" : "sfx";
}

} // namespace

AudioVoice RecordingAudioDevice::Play(const AudioSource& source, const AudioClip& clip, float volume,
                                      bool loop) {
    // Counting starts at 1, so 0 stays free to mean "no voice".
    const AudioVoice voice = ++next_;
    VoiceInfo& info = voices_[voice];
    info = {clip.name, source.object().path(), loop, inner_ ? inner_->Play(source, clip, volume, loop) : 0};
    Trace::Write(KindOf(loop), {{"event", "play"},
                                {"clip", info.clip},
                                {"source", info.source},
                                {"volume", volume},
                                {"loop", loop}});
    return voice;
}

// An unknown or already stopped voice writes nothing.
void RecordingAudioDevice::Record(AudioVoice voice, const char* event) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Trace::Write(KindOf(it->second.loop),
                 {{"event", event}, {"clip", it->second.clip}, {"source", it->second.source}});
}

// Gives 0 without an inner device or for an unknown voice, which callers take as nothing to
// forward.
AudioVoice RecordingAudioDevice::InnerVoice(AudioVoice voice) const {
    auto it = voices_.find(voice);
    return inner_ && it != voices_.end() ? it->second.inner : 0;
}

void RecordingAudioDevice::Pause(AudioVoice voice) {
    Record(voice, "pause");
    if (const AudioVoice v = InnerVoice(voice)) inner_->Pause(v);
}
void RecordingAudioDevice::Resume(AudioVoice voice) {
    Record(voice, "resume");
    if (const AudioVoice v = InnerVoice(voice)) inner_->Resume(v);
}

void RecordingAudioDevice::Stop(AudioVoice voice) {
    // Record needs the entry, so it runs before the erase; a second Stop finds none and is silent.
    Record(voice, "stop");
    if (const AudioVoice v = InnerVoice(voice)) inner_->Stop(v);
    voices_.erase(voice);
}

// Drops the entry without tracing a stop.
void RecordingAudioDevice::Release(AudioVoice voice) {
    if (const AudioVoice v = InnerVoice(voice)) inner_->Release(v);
    voices_.erase(voice);
}

void RecordingAudioDevice::SetVolume(AudioVoice voice, float volume) {
    if (const AudioVoice v = InnerVoice(voice)) inner_->SetVolume(v, volume);
}

void RecordingAudioDevice::ForgetClip(const AudioClip& clip) {
    if (inner_) inner_->ForgetClip(clip);
}

void RecordingAudioDevice::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
    Trace::Write(
        "sfx",
        {{"event", "oneshot"}, {"clip", clip.name}, {"source", source.object().path()}, {"volume", volume}});
    if (inner_) inner_->PlayOneShot(source, clip, volume);
}

} // namespace engine
