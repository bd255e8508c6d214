// Our own sound generator: the game's clips are synthesised, not recorded. A tone or noise burst
// with a short attack and release, or a melody of notes (MIDI numbers, negative for a rest) played
// one after another. Mono 16-bit samples; noise comes from a fixed generator so that a clip always
// sounds the same and never touches the game's random stream.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

struct ToneSpec {
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f; // Hz
    float duration = 0.2f;    // seconds
    float volume = 0.5f;      // 0..1 peak
    float attack = 0.01f;     // seconds
    float release = 0.05f;    // seconds
    // Linear glide of the frequency over the tone, in Hz (a falling "whoosh" is negative).
    float sweep = 0.0f;
};

// Frequency of a MIDI note number (69 is A 440 Hz).
float NoteFrequency(int note);

void SynthesiseTone(const ToneSpec& tone, int sampleRate, std::vector<int16_t>& out);
// Each note lasts noteDuration; tone gives the wave, volume and envelope of every note.
void SynthesiseMelody(const std::vector<int32_t>& notes, float noteDuration, const ToneSpec& tone,
                      int sampleRate, std::vector<int16_t>& out);

} // namespace engine
