/*
 * Holds the one installed output device and answers with a silent one while none is set, so
 * callers need no null check. A reference from AudioOutput() must not be kept across
 * SetAudioOutput(), which destroys the previous device.
 */
#include "engine/audio/AudioDevice.h"

namespace engine {
namespace {

class SilentDevice : public AudioDevice {
public:
    // Voices count from 1, because 0 means none.
    AudioVoice Play(const AudioSource&, const AudioClip&, float, bool) override { return ++next_; }
    void Pause(AudioVoice) override {}
    void Resume(AudioVoice) override {}
    void Stop(AudioVoice) override {}
    void SetVolume(AudioVoice, float) override {}
    void PlayOneShot(const AudioSource&, const AudioClip&, float) override {}

private:
    AudioVoice next_ = 0;
};

std::unique_ptr<AudioDevice>& Installed() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}

} // namespace

AudioDevice& AudioOutput() {
    static SilentDevice silent;
    return Installed() ? *Installed() : silent;
}

void SetAudioOutput(std::unique_ptr<AudioDevice> device) {
    Installed() = std::move(device);
}

} // namespace engine
