/*
 * Supplies a clip's samples on first demand: Prepare() reads the named WAV file, or synthesises a
 * tone or melody from the authored fields when no file is named or reading fails. samples() and
 * sampleRate() go through it, while length() skips it when the fields alone give the answer.
 * prepared_ guards the cached result, so changing the fields afterwards does not change the sound.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/data/Codecs.h"
#include "engine/scene/SceneLoading.h"

namespace engine {

void AudioClip::DescribeFields(Fields<AudioClip>& f) {
    f.Field("file", &AudioClip::file);
    f.Field("wave", &AudioClip::wave);
    f.Field("frequency", &AudioClip::frequency);
    f.Field("duration", &AudioClip::duration);
    f.Field("volume", &AudioClip::volume);
    f.Field("attack", &AudioClip::attack);
    f.Field("release", &AudioClip::release);
    f.Field("sweep", &AudioClip::sweep);
    f.Field("notes", &AudioClip::notes);
    f.Field("noteDuration", &AudioClip::noteDuration);
}

// A device may key its data by the clip's address, so it must drop that data before the address
// can be reused.
AudioClip::~AudioClip() {
    AudioOutput().ForgetClip(*this);
}

float AudioClip::length() const {
    if (file.empty() && !prepared_) {
        // Known without making the samples.
        return notes.empty() ? duration : noteDuration * static_cast<float>(notes.size());
    }
    Prepare();
    return sampleRate_ > 0 ? static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_) : 0.0f;
}

const std::vector<int16_t>& AudioClip::samples() const {
    Prepare();
    return samples_;
}

int AudioClip::sampleRate() const {
    Prepare();
    return sampleRate_;
}

void AudioClip::SetSamples(std::vector<int16_t> samples, int rate) {
    samples_ = std::move(samples);
    sampleRate_ = rate;
    prepared_ = true;
}

void AudioClip::Prepare() const {
    if (prepared_) return;
    // Set before the work, so a file that fails to read is warned about once and not tried again.
    prepared_ = true;
    if (!file.empty()) {
        std::string error;
        if (ReadWavFile(SceneManager::assetRoot() + "/assets/audio/" + file, samples_, sampleRate_, error))
            return;
        Log::Warn("audio clip " + name + ": " + error + "; using its synthesised sound");
    }
    // The failed read may already have stored the file's own rate.
    sampleRate_ = kSynthRate;
    ToneSpec tone{wave, frequency, duration, volume, attack, release, sweep};
    if (notes.empty())
        SynthesiseTone(tone, sampleRate_, samples_);
    else
        SynthesiseMelody(notes, noteDuration, tone, sampleRate_, samples_);
}

TB_REGISTER_ASSET(AudioClip)

} // namespace engine
