// A sound the game plays: either read from assets/audio/<file> (PCM WAV) or synthesised from its
// authored description (a tone, a noise burst or a melody of notes). Samples are made on first use
// and kept; the headless runner never needs them, only the clip's name and length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/data/Fields.h"
#include "engine/scene/Asset.h"

namespace engine {

class AudioClip : public Asset {
    TB_ASSET(AudioClip)
public:
    static constexpr int kSynthRate = 22050;

    std::string file; // under assets/audio/; empty: synthesised
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f;
    float duration = 0.2f;
    float volume = 0.5f;
    float attack = 0.01f;
    float release = 0.05f;
    float sweep = 0.0f;
    std::vector<int32_t> notes; // a melody when not empty
    float noteDuration = 0.25f;

    static void DescribeFields(Fields<AudioClip>& f);

    ~AudioClip() override;

    // Seconds.
    float length() const;
    const std::vector<int16_t>& samples() const;
    int sampleRate() const;
    // Replaces the sound with ready samples (tests, tools).
    void SetSamples(std::vector<int16_t> samples, int rate);

private:
    void Prepare() const;
    mutable std::vector<int16_t> samples_;
    mutable int sampleRate_ = kSynthRate;
    mutable bool prepared_ = false;
};

} // namespace engine

template <> struct engine::EnumInfo<engine::Waveform> {
    static constexpr std::pair<engine::Waveform, const char*> values[] = {
        {engine::Waveform::Sine, "Sine"},         {engine::Waveform::Square, "Square"},
        {engine::Waveform::Triangle, "Triangle"}, {engine::Waveform::Saw, "Saw"},
        {engine::Waveform::Noise, "Noise"},
    };
    static constexpr bool flags = false;
};
