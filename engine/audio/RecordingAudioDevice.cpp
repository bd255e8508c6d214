/*
 * Turns audio calls into trace lines instead of sound. Play() remembers each voice's clip name,
 * source path and loop flag, and Record() looks them up so that later pause, resume and stop lines
 * carry the same details.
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
    const AudioVoice voice = ++next_;
    VoiceInfo& info = voices_[voice];
    // Name and path are stored as strings, so later events need neither the clip nor the source.
    info = {clip.name, source.object().path(), loop};
    Trace::Write(KindOf(loop), {{"event", "play"},
                                {"clip", info.clip},
                                {"source", info.source},
                                {"volume", volume},
                                {"loop", loop}});
    return voice;
}

void RecordingAudioDevice::Record(AudioVoice voice, const char* event) {
    auto it = voices_.find(voice);
    // A voice already stopped or released, or never handed out, writes nothing.
    if (it == voices_.end()) return;
    Trace::Write(KindOf(it->second.loop),
                 {{"event", event}, {"clip", it->second.clip}, {"source", it->second.source}});
}

void RecordingAudioDevice::Pause(AudioVoice voice) {
    Record(voice, "pause");
}
void RecordingAudioDevice::Resume(AudioVoice voice) {
    Record(voice, "resume");
}

void RecordingAudioDevice::Stop(AudioVoice voice) {
    // Recorded before erasing, since Record() needs the entry; Release() erases without a line.
    Record(voice, "stop");
    voices_.erase(voice);
}

void RecordingAudioDevice::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
    Trace::Write(
        "sfx",
        {{"event", "oneshot"}, {"clip", clip.name}, {"source", source.object().path()}, {"volume", volume}});
}

} // namespace engine
