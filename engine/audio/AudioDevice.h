// The audio output the sources play through. A platform installs its device at start-up: OpenAL
// on the desktop and the web, the recording device in the headless runner; until then a silent
// device takes every call. A voice is one playing sound of a source; one-shots need no voice.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;
class AudioSource;

using AudioVoice = uint32_t; // 0: none

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts clip from its beginning; looping voices repeat until stopped.
    virtual AudioVoice Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Pause(AudioVoice voice) = 0;
    virtual void Resume(AudioVoice voice) = 0;
    virtual void Stop(AudioVoice voice) = 0;
    // The voice's sound ended by itself (not looping); free it without stopping anything.
    virtual void Release(AudioVoice voice) { Stop(voice); }
    virtual void SetVolume(AudioVoice voice, float volume) = 0;
    // Fire and forget, mixed over whatever the source plays.
    virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) = 0;
    // The clip is going away: drop anything made from it.
    virtual void ForgetClip(const AudioClip& clip) {}
};

// The installed device (a silent one when none is).
AudioDevice& AudioOutput();
// Installs device (null: back to silence). The previous one is destroyed.
void SetAudioOutput(std::unique_ptr<AudioDevice> device);

} // namespace engine
