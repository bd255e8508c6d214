/*
 * Plays clips through OpenAL. Each clip's samples are uploaded once into a buffer that voices and
 * one-shots share. Play() makes a source of its own for each voice, which lives until Stop(),
 * while one-shots reuse a small pool of sources. Buffers are found by clip address, so a clip must
 * be forgotten before it is destroyed.
 */
#include "engine/audio/openal/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr size_t kOneShotSources = 8;

class OpenAlDevice : public AudioDevice {
public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

    // Order matters: OpenAL does not delete a buffer still attached to a source, so sources go
    // first, and all of them need the context, which must stop being current before it is
    // destroyed and the device closed.
    ~OpenAlDevice() override {
        for (auto& [voice, source] : voices_)
            DeleteSource(source);
        for (ALuint source : oneShots_)
            DeleteSource(source);
        for (auto& [clip, buffer] : buffers_)
            alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    AudioVoice Play(const AudioSource&, const AudioClip& clip, float volume, bool loop) override {
        const ALuint buffer = BufferOf(clip);
        // No usable samples: the caller gets voice 0, which the other methods look up in vain and
        // ignore.
        if (!buffer) return 0;
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(source, AL_GAIN, volume);
        alSourcePlay(source);
        const AudioVoice voice = ++next_;
        // The clip's address is kept so that ForgetClip() can find the voices playing it.
        voices_[voice] = {source, &clip};
        return voice;
    }

    void Pause(AudioVoice voice) override {
        if (auto* v = Find(voice)) alSourcePause(v->source);
    }
    void Resume(AudioVoice voice) override {
        // On a paused source, alSourcePlay continues from where it stopped.
        if (auto* v = Find(voice)) alSourcePlay(v->source);
    }
    // Also frees voices that ended by themselves, because Release() is not overridden here and
    // forwards to this method.
    void Stop(AudioVoice voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        DeleteSource(it->second);
        voices_.erase(it);
    }
    void SetVolume(AudioVoice voice, float volume) override {
        if (auto* v = Find(voice)) alSourcef(v->source, AL_GAIN, volume);
    }

    void PlayOneShot(const AudioSource&, const AudioClip& clip, float volume) override {
        const ALuint buffer = BufferOf(clip);
        if (!buffer) return;
        ALuint source = FreeOneShotSource();
        if (!source) return; // every one-shot source busy: drop this one
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(source, AL_GAIN, volume);
        alSourcePlay(source);
    }

    void ForgetClip(const AudioClip& clip) override {
        auto it = buffers_.find(&clip);
        // A clip that never got a buffer entry has no source attached to it either.
        if (it == buffers_.end()) return;
        // Sources holding the buffer must let go of it first.
        for (auto v = voices_.begin(); v != voices_.end();) {
            if (v->second.clip == &clip) {
                DeleteSource(v->second);
                // erase() returns the next entry, so the loop must not advance again in this case.
                v = voices_.erase(v);
            } else {
                ++v;
            }
        }
        for (ALuint source : oneShots_) {
            ALint bound = 0;
            // The pool does not record which clip a source last played, so OpenAL is asked. Even a
            // finished one-shot keeps its buffer attached; the source itself stays in the pool for
            // reuse.
            alGetSourcei(source, AL_BUFFER, &bound);
            if (static_cast<ALuint>(bound) == it->second) {
                alSourceStop(source);
                alSourcei(source, AL_BUFFER, 0);
            }
        }
        alDeleteBuffers(1, &it->second);
        buffers_.erase(it);
    }

private:
    struct Voice {
        ALuint source = 0;
        const AudioClip* clip = nullptr;
    };

    Voice* Find(AudioVoice voice) {
        auto it = voices_.find(voice);
        return it == voices_.end() ? nullptr : &it->second;
    }

    static void DeleteSource(const Voice& v) { DeleteSource(v.source); }
    // Detaching the buffer lets it be deleted afterwards.
    static void DeleteSource(ALuint source) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
    }

    // Returns the clip's buffer, uploading the samples on the first call, or 0 when there is
    // nothing to play. Asking for the samples may read or synthesise them, so a clip's first play
    // costs more than later ones.
    ALuint BufferOf(const AudioClip& clip) {
        auto it = buffers_.find(&clip);
        if (it != buffers_.end()) return it->second;
        const std::vector<int16_t>& samples = clip.samples();
        if (samples.empty()) return 0;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // OpenAL copies the samples, so the buffer does not depend on the clip's vector
        // afterwards.
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip.sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            Log::Warn("audio clip " + clip.name + " could not be given to OpenAL");
            // The stored 0 marks the failure, so later plays return at the lookup without another
            // attempt or warning.
            buffers_[&clip] = 0;
            return 0;
        }
        buffers_[&clip] = buffer;
        return buffer;
    }

    // Reuses the first pooled source that is not playing and otherwise adds one, up to
    // kOneShotSources. With eight one-shots sounding, a ninth gets 0.
    ALuint FreeOneShotSource() {
        for (ALuint source : oneShots_) {
            ALint state = 0;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) return source;
        }
        if (oneShots_.size() >= kOneShotSources) return 0;
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;
        oneShots_.push_back(source);
        return source;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::unordered_map<AudioVoice, Voice> voices_;
    std::unordered_map<const AudioClip*, ALuint> buffers_;
    std::vector<ALuint> oneShots_;
    AudioVoice next_ = 0;
};

} // namespace

// Opens the default device and makes its context current before the object is built. Each failure
// undoes the earlier steps and returns null, which SetAudioOutput() takes as silence.
std::unique_ptr<AudioDevice> CreateOpenAlDevice() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Warn("no audio device could be opened; playing without sound");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        Log::Warn("no audio context could be made; playing without sound");
        return nullptr;
    }
    // From here the object owns both handles and closes them in its destructor.
    return std::make_unique<OpenAlDevice>(device, context);
}

} // namespace engine
