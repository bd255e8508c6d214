/*
 * Generates 16-bit mono samples from a tone description. Append() does the work for both public
 * functions: for each sample it multiplies the wave at the current phase by the envelope and
 * volume, then advances the phase. A melody is a run of such tones appended to one buffer, sharing
 * one noise state.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// Where attack and release overlap, the smaller gain wins. With duration 0.2 and release 0.05, t =
// 0.175 leaves 0.025 s and gives a gain of 0.5.
float Envelope(float t, float duration, float attack, float release) {
    float gain = 1.0f;
    if (attack > 0.0f && t < attack) gain = t / attack;
    const float untilEnd = duration - t;
    if (release > 0.0f && untilEnd < release) gain = std::min(gain, std::max(0.0f, untilEnd / release));
    return gain;
}

// Expects phase in 0..1, one full cycle; the noise state advances only for Noise.
float Wave(Waveform wave, float phase, uint32_t& noise) {
    switch (wave) {
    case Waveform::Sine:
        return std::sin(phase * kTwoPi);
    case Waveform::Square:
        return phase < 0.5f ? 1.0f : -1.0f;
    case Waveform::Triangle:
        return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case Waveform::Saw:
        return 2.0f * phase - 1.0f;
    case Waveform::Noise:
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^23 span 0 to just under 2, shifted here to -1..1.
        return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
    return 0.0f;
}

int SampleCount(double seconds, int sampleRate) {
    return std::max(0, static_cast<int>(seconds * static_cast<double>(sampleRate)));
}

void Append(const ToneSpec& tone, int count, int sampleRate, uint32_t& noise, std::vector<int16_t>& out) {
    out.reserve(out.size() + static_cast<size_t>(count));
    float phase = 0.0f;
    const float rate = static_cast<float>(sampleRate);
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float frequency =
            tone.frequency + tone.sweep * (tone.duration > 0.0f ? t / tone.duration : 0.0f);
        const float v = Wave(tone.wave, phase, noise) *
                        Envelope(t, tone.duration, tone.attack, tone.release) *
                        std::clamp(tone.volume, 0.0f, 1.0f);
        out.push_back(static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        // Phase is accumulated rather than computed from t, so a sweep bends the pitch without
        // jumps. A sweep that takes the frequency below zero holds the phase still.
        phase += std::max(0.0f, frequency) / rate;
        phase -= std::floor(phase);
    }
}

} // namespace

float NoteFrequency(int note) {
    // Twelve notes double the frequency: note 81 gives 880 Hz.
    return 440.0f * std::exp2(static_cast<float>(note - 69) / 12.0f);
}

void SynthesiseTone(const ToneSpec& tone, int sampleRate, std::vector<int16_t>& out) {
    out.clear();
    uint32_t noise = 0x1234567u;
    Append(tone, SampleCount(tone.duration, sampleRate), sampleRate, noise, out);
}

void SynthesiseMelody(const std::vector<int32_t>& notes, float noteDuration, const ToneSpec& tone,
                      int sampleRate, std::vector<int16_t>& out) {
    out.clear();
    uint32_t noise = 0x1234567u;
    // Note boundaries come from the running time, so a melody lasts exactly its notes' time.
    for (size_t i = 0; i < notes.size(); ++i) {
        const int32_t note = notes[i];
        // At 22050 Hz, notes of 0.25 s end at 5512 and 11025, so the first has 5512 samples and
        // the second 5513.
        const int count =
            SampleCount(static_cast<double>(noteDuration) * static_cast<double>(i + 1), sampleRate) -
            SampleCount(static_cast<double>(noteDuration) * static_cast<double>(i), sampleRate);
        ToneSpec n = tone;
        n.duration = noteDuration;
        // A rest still appends its samples, all zero, so the following notes keep their time.
        if (note < 0)
            n.volume = 0.0f; // a rest
        else
            n.frequency = NoteFrequency(note);
        Append(n, count, sampleRate, noise, out);
    }
}

} // namespace engine
