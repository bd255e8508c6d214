// The headless runner's audio device: plays nothing and writes each audio output to the trace.
// Looping sounds are music, everything else is a sound effect:
//   {"frame":F,"kind":"music","event":"play","clip":"Menu","loop":true,"source":"/Audio","volume":0.3}
//   {"frame":F,"kind":"music","event":"pause"|"resume"|"stop","clip":"Menu","source":"/Audio"}
//   {"frame":F,"kind":"sfx","event":"oneshot","clip":"Hit","source":"/Audio","volume":1.0}
// Volume changes of a playing sound are not recorded. Given a device to play through (a window's
// run with a trace), it plays there as well, so that the run traces as the headless runner does.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

namespace engine {

class RecordingAudioDevice : public AudioDevice {
public:
    explicit RecordingAudioDevice(std::unique_ptr<AudioDevice> playsOn = nullptr)
        : inner_(std::move(playsOn)) {}
    AudioVoice Play(const AudioSource& source, const AudioClip& clip, float volume, bool loop) override;
    void Pause(AudioVoice voice) override;
    void Resume(AudioVoice voice) override;
    void Stop(AudioVoice voice) override;
    void Release(AudioVoice voice) override;
    void SetVolume(AudioVoice voice, float volume) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
    void ForgetClip(const AudioClip& clip) override;

private:
    struct VoiceInfo {
        std::string clip;
        std::string source;
        bool loop = false;
        AudioVoice inner = 0; // the voice on the device played through
    };
    void Record(AudioVoice voice, const char* event);
    AudioVoice InnerVoice(AudioVoice voice) const;

    std::unordered_map<AudioVoice, VoiceInfo> voices_;
    AudioVoice next_ = 0;
    std::unique_ptr<AudioDevice> inner_;
};

} // namespace engine
