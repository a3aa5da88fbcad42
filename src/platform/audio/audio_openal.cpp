// OpenAL back end for the desktop window.
#include "platform/audio/audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace rt {
namespace {

// One-shots are layered on a small shared pool, so a burst of cues cannot run the device out of sources.
constexpr size_t kOneShotVoices = 8;

class OpenALAudio : public AudioBackend {
public:
    OpenALAudio(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        shots_.resize(kOneShotVoices);
        alGenSources(static_cast<ALsizei>(shots_.size()), shots_.data());
    }
    ~OpenALAudio() override {
        for (auto& [id, source] : sources_) alDeleteSources(1, &source);
        alDeleteSources(static_cast<ALsizei>(shots_.size()), shots_.data());
        for (auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    void play(Id id, const AudioClip& clip, float volume, bool loop) override {
        ALuint buffer = bufferFor(clip);
        if (!buffer) return;
        ALuint source = sourceFor(id);
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(source, AL_GAIN, volume);
        alSourcePlay(source);
    }

    void playOneShot(Id, const AudioClip& clip, float volume) override {
        ALuint buffer = bufferFor(clip);
        if (!buffer) return;
        ALuint voice = shots_[nextShot_];
        nextShot_ = (nextShot_ + 1) % shots_.size();
        alSourceStop(voice);
        alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(voice, AL_GAIN, volume);
        alSourcePlay(voice);
    }

    void stop(Id id) override {
        auto it = sources_.find(key(id));
        if (it != sources_.end()) alSourceStop(it->second);
    }

    void setVolume(Id id, float volume) override {
        auto it = sources_.find(key(id));
        if (it != sources_.end()) alSourcef(it->second, AL_GAIN, volume);
    }

    void release(Id id) override {
        auto it = sources_.find(key(id));
        if (it == sources_.end()) return;
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
        sources_.erase(it);
    }

    // Pausing the playing sources stops the device's output; they go on from the same sample.
    void setSuspended(bool suspended) override {
        if (!suspended) {
            if (!held_.empty()) alSourcePlayv(static_cast<ALsizei>(held_.size()), held_.data());
            held_.clear();
            return;
        }
        auto hold = [this](ALuint source) {
            ALint state = 0;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) held_.push_back(source);
        };
        for (auto& [id, source] : sources_) hold(source);
        for (ALuint voice : shots_) hold(voice);
        if (!held_.empty()) alSourcePausev(static_cast<ALsizei>(held_.size()), held_.data());
    }

    const char* name() const override { return "openal"; }

private:
    static uint64_t key(Id id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

    ALuint sourceFor(Id id) {
        auto it = sources_.find(key(id));
        if (it != sources_.end()) return it->second;
        ALuint source = 0;
        alGenSources(1, &source);
        sources_.emplace(key(id), source);
        return source;
    }

    ALuint bufferFor(const AudioClip& clip) {
        if (clip.empty()) return 0;
        auto it = buffers_.find(clip.name());
        if (it != buffers_.end()) return it->second;
        const ClipSamples& s = *clip.samples();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, s.pcm.data(),
                     static_cast<ALsizei>(s.pcm.size() * sizeof(int16_t)), s.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            logWarning("audio: OpenAL refused the clip \"" + clip.name() + "\"");
            alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
        buffers_.emplace(clip.name(), buffer);
        return buffer;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    std::map<uint64_t, ALuint> sources_;
    std::map<std::string, ALuint> buffers_;
    std::vector<ALuint> shots_;
    std::vector<ALuint> held_; // paused by setSuspended
    size_t nextShot_ = 0;
};

} // namespace

std::unique_ptr<AudioBackend> makeDeviceAudio() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        logInfo("audio: no sound device; the game runs silent");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        logInfo("audio: the sound device gave no context; the game runs silent");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenALAudio>(device, context);
}

} // namespace rt
