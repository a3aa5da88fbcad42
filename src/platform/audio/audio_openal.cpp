// OpenAL back end for the desktop window. The library is opened when the window first wants sound, so
// the commands without sound (sim, autoplay, shot) start without loading it.
#include "platform/audio/audio_backend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <dlfcn.h>

#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/log.h"

namespace rt {
namespace {

// The OpenAL functions the back end calls.
struct OpenAlApi {
    // decltype takes each function's type from the OpenAL headers without calling it or referring
    // to its symbol, so the program needs no link-time dependency on the library.
    decltype(&::alBufferData) alBufferData;
    decltype(&::alDeleteBuffers) alDeleteBuffers;
    decltype(&::alDeleteSources) alDeleteSources;
    decltype(&::alGenBuffers) alGenBuffers;
    decltype(&::alGenSources) alGenSources;
    decltype(&::alGetError) alGetError;
    decltype(&::alGetSourcei) alGetSourcei;
    decltype(&::alSourcePausev) alSourcePausev;
    decltype(&::alSourcePlay) alSourcePlay;
    decltype(&::alSourcePlayv) alSourcePlayv;
    decltype(&::alSourceStop) alSourceStop;
    decltype(&::alSourcef) alSourcef;
    decltype(&::alSourcei) alSourcei;
    decltype(&::alcCloseDevice) alcCloseDevice;
    decltype(&::alcCreateContext) alcCreateContext;
    decltype(&::alcDestroyContext) alcDestroyContext;
    decltype(&::alcMakeContextCurrent) alcMakeContextCurrent;
    decltype(&::alcOpenDevice) alcOpenDevice;
};

// Holds null pointers until openOpenAl succeeds, so nothing may be called through al() before
// then.
OpenAlApi gApi;

const OpenAlApi& al() { return gApi; }

// False, with the reason logged, when the library or one of its functions is missing.
bool openOpenAl() {
    // The static makes the attempt once and remembers the outcome: later calls neither load the
    // library nor log the reason again. On success the library is left open, because the pointers
    // in gApi lead into it.
    static const bool opened = [] {
        void* library = dlopen("libopenal.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            logInfo("audio: OpenAL cannot be opened (" + std::string(dlerror()) + "); the game runs silent");
            return false;
        }
        OpenAlApi api{};
        // Looks up one symbol and casts it to the type of the member it fills. The parameter is a
        // reference, so decltype yields a reference type that must be stripped before the cast. A
        // missing symbol gives false, which ends the && chain below at the first gap.
        auto take = [library](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            return function != nullptr;
        };
        if (!(take(api.alBufferData, "alBufferData") && take(api.alDeleteBuffers, "alDeleteBuffers") &&
              take(api.alDeleteSources, "alDeleteSources") && take(api.alGenBuffers, "alGenBuffers") &&
              take(api.alGenSources, "alGenSources") && take(api.alGetError, "alGetError") &&
              take(api.alGetSourcei, "alGetSourcei") && take(api.alSourcePausev, "alSourcePausev") &&
              take(api.alSourcePlay, "alSourcePlay") && take(api.alSourcePlayv, "alSourcePlayv") &&
              take(api.alSourceStop, "alSourceStop") && take(api.alSourcef, "alSourcef") &&
              take(api.alSourcei, "alSourcei") && take(api.alcCloseDevice, "alcCloseDevice") &&
              take(api.alcCreateContext, "alcCreateContext") &&
              take(api.alcDestroyContext, "alcDestroyContext") &&
              take(api.alcMakeContextCurrent, "alcMakeContextCurrent") &&
              take(api.alcOpenDevice, "alcOpenDevice"))) {
            logInfo("audio: this OpenAL lacks a function the game calls; the game runs silent");
            dlclose(library);
            return false;
        }
        // Copied over once the whole table is filled, so gApi never holds a partial set of
        // functions.
        gApi = api;
        return true;
    }();
    return opened;
}

// One-shots are layered on a small shared pool, so a burst of cues cannot run the device out of sources.
constexpr size_t kOneShotVoices = 8;

// Keeps one OpenAL source per engine id, made at its first play, and one buffer per clip name,
// shared by the sources that play it. One-shots take voices from a separate pool, so they leave an
// id's own clip alone. Owns the device and the context, which must be current before construction
// because the constructor already generates sources.
class OpenALAudio : public AudioBackend {
public:
    OpenALAudio(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        shots_.resize(kOneShotVoices);
        al().alGenSources(static_cast<ALsizei>(shots_.size()), shots_.data());
    }
    ~OpenALAudio() override {
        // The order matters: OpenAL refuses to delete a buffer that is still attached to a source,
        // so sources and voices go first. The context is then made non-current before it is
        // destroyed, and the device closes last because the context belongs to it.
        for (auto& [id, source] : sources_) al().alDeleteSources(1, &source);
        al().alDeleteSources(static_cast<ALsizei>(shots_.size()), shots_.data());
        for (auto& [name, buffer] : buffers_) al().alDeleteBuffers(1, &buffer);
        al().alcMakeContextCurrent(nullptr);
        al().alcDestroyContext(context_);
        al().alcCloseDevice(device_);
    }

    void play(Id id, const AudioClip& clip, float volume, bool loop) override {
        ALuint buffer = bufferFor(clip);
        if (!buffer) return;
        ALuint source = sourceFor(id);
        // OpenAL rejects a new AL_BUFFER on a source that is playing or paused, so it is stopped
        // first. This also makes a repeated play start from the first sample.
        al().alSourceStop(source);
        al().alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        al().alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        al().alSourcef(source, AL_GAIN, volume);
        al().alSourcePlay(source);
    }

    void playOneShot(Id, const AudioClip& clip, float volume) override {
        ALuint buffer = bufferFor(clip);
        if (!buffer) return;
        // Voices are taken in turn, whether or not the one reached is still sounding. With 8
        // voices the index runs 0 to 7, then (7 + 1) % 8 gives 0, so a ninth overlapping shot cuts
        // off the first.
        ALuint voice = shots_[nextShot_];
        nextShot_ = (nextShot_ + 1) % shots_.size();
        al().alSourceStop(voice);
        al().alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
        al().alSourcef(voice, AL_GAIN, volume);
        al().alSourcePlay(voice);
    }

    void stop(Id id) override {
        // Looks the id up rather than calling sourceFor, so stopping an id that never played
        // creates no source.
        auto it = sources_.find(key(id));
        if (it != sources_.end()) al().alSourceStop(it->second);
    }

    void setVolume(Id id, float volume) override {
        auto it = sources_.find(key(id));
        if (it != sources_.end()) al().alSourcef(it->second, AL_GAIN, volume);
    }

    void release(Id id) override {
        auto it = sources_.find(key(id));
        // An unknown id is normal here: AudioSystem releases the ids it recorded when a scene
        // unloads, and the AudioSource destructor releases its own again.
        if (it == sources_.end()) return;
        al().alSourceStop(it->second);
        al().alDeleteSources(1, &it->second);
        sources_.erase(it);
    }

    // Pausing the playing sources stops the device's output; they go on from the same sample.
    void setSuspended(bool suspended) override {
        if (!suspended) {
            // Playing a paused source resumes it where it stood. The list is then emptied so that
            // the next pause gathers its own set.
            if (!held_.empty()) al().alSourcePlayv(static_cast<ALsizei>(held_.size()), held_.data());
            held_.clear();
            return;
        }
        // Takes sources that are sounding at this moment; finished or stopped ones stay out, or
        // resuming would start them again from the beginning. A second suspend adds no duplicates,
        // because sources already held report AL_PAUSED.
        auto hold = [this](ALuint source) {
            ALint state = 0;
            al().alGetSourcei(source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) held_.push_back(source);
        };
        for (auto& [id, source] : sources_) hold(source);
        for (ALuint voice : shots_) hold(voice);
        if (!held_.empty()) al().alSourcePausev(static_cast<ALsizei>(held_.size()), held_.data());
    }

    const char* name() const override { return "openal"; }

private:
    // Packs the index above the generation: index 3 with generation 2 gives 3 × 4294967296 + 2 =
    // 12884901890. Ids that share an index but differ in generation therefore get separate
    // sources.
    static uint64_t key(Id id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

    ALuint sourceFor(Id id) {
        auto it = sources_.find(key(id));
        if (it != sources_.end()) return it->second;
        ALuint source = 0;
        al().alGenSources(1, &source);
        sources_.emplace(key(id), source);
        return source;
    }

    // Returns 0, which is no buffer in OpenAL, for an empty or refused clip. The first request for
    // a name makes the clip's samples and uploads them; later ones are a map look-up.
    ALuint bufferFor(const AudioClip& clip) {
        if (clip.empty()) return 0;
        auto it = buffers_.find(clip.name());
        if (it != buffers_.end()) return it->second;
        const ClipSamples& s = *clip.samples();
        ALuint buffer = 0;
        al().alGenBuffers(1, &buffer);
        // The size is in bytes, so 22050 samples are passed as 44100. OpenAL copies the data
        // during the call.
        al().alBufferData(buffer, AL_FORMAT_MONO16, s.pcm.data(),
                          static_cast<ALsizei>(s.pcm.size() * sizeof(int16_t)), s.sampleRate);
        if (al().alGetError() != AL_NO_ERROR) {
            logWarning("audio: OpenAL refused the clip \"" + clip.name() + "\"");
            al().alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
        // A refusal is stored too, as 0, so the clip is not uploaded and warned about again at
        // each play.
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

// Each step needs the one before it: the function table, the default device, then a current
// context. A failure undoes what was opened and returns null, on which installAudio falls back to
// the null back end. On success the returned object takes over closing both.
std::unique_ptr<AudioBackend> makeDeviceAudio() {
    if (!openOpenAl()) return nullptr;
    ALCdevice* device = al().alcOpenDevice(nullptr);
    if (!device) {
        logInfo("audio: no sound device; the game runs silent");
        return nullptr;
    }
    ALCcontext* context = al().alcCreateContext(device, nullptr);
    if (!context || !al().alcMakeContextCurrent(context)) {
        logInfo("audio: the sound device gave no context; the game runs silent");
        if (context) al().alcDestroyContext(context);
        al().alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenALAudio>(device, context);
}

} // namespace rt
