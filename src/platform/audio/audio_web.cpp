// The browser build's back end: Web Audio through a small library of its own (audio_web.js), which
// keeps the nodes; here each source and clip gets the small number the library knows it by.
#include "platform/audio/audio_backend.h"

#include <cstdint>
#include <map>
#include <string>

#include "platform/core/log.h"

extern "C" {
int rt_audio_open();
int rt_audio_buffer(const int16_t* pcm, int count, int rate);
void rt_audio_play(int voice, int buffer, float volume, int loop);
void rt_audio_shot(int buffer, float volume, int voices);
void rt_audio_stop(int voice);
void rt_audio_volume(int voice, float volume);
void rt_audio_release(int voice);
void rt_audio_suspend(int suspended);
}

namespace rt {
namespace {

// One-shots are layered on a small shared pool, so a burst of cues cannot pile up voices.
constexpr int kOneShotVoices = 8;

class WebAudio : public AudioBackend {
public:
    void play(Id id, const AudioClip& clip, float volume, bool loop) override {
        const int buffer = bufferFor(clip);
        if (buffer >= 0) rt_audio_play(voiceFor(id), buffer, volume, loop ? 1 : 0);
    }

    void playOneShot(Id, const AudioClip& clip, float volume) override {
        const int buffer = bufferFor(clip);
        if (buffer >= 0) rt_audio_shot(buffer, volume, kOneShotVoices);
    }

    void stop(Id id) override {
        auto it = voices_.find(key(id));
        if (it != voices_.end()) rt_audio_stop(it->second);
    }

    void setVolume(Id id, float volume) override {
        auto it = voices_.find(key(id));
        if (it != voices_.end()) rt_audio_volume(it->second, volume);
    }

    void release(Id id) override {
        auto it = voices_.find(key(id));
        if (it == voices_.end()) return;
        rt_audio_release(it->second);
        voices_.erase(it);
    }

    void setSuspended(bool suspended) override { rt_audio_suspend(suspended ? 1 : 0); }

    const char* name() const override { return "webaudio"; }

private:
    static uint64_t key(Id id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

    int voiceFor(Id id) {
        auto [it, added] = voices_.emplace(key(id), nextVoice_);
        if (added) ++nextVoice_;
        return it->second;
    }

    // -1 when the clip is empty or was refused (then logged once).
    int bufferFor(const AudioClip& clip) {
        if (clip.empty()) return -1;
        auto it = buffers_.find(clip.name());
        if (it != buffers_.end()) return it->second;
        const ClipSamples& s = *clip.samples();
        const int buffer = rt_audio_buffer(s.pcm.data(), static_cast<int>(s.pcm.size()), s.sampleRate);
        if (buffer < 0) logWarning("audio: Web Audio refused the clip \"" + clip.name() + "\"");
        buffers_.emplace(clip.name(), buffer);
        return buffer;
    }

    std::map<uint64_t, int> voices_;
    std::map<std::string, int> buffers_;
    int nextVoice_ = 0;
};

} // namespace

std::unique_ptr<AudioBackend> makeDeviceAudio() {
    if (!rt_audio_open()) {
        logInfo("audio: this browser has no Web Audio; the game runs silent");
        return nullptr;
    }
    return std::make_unique<WebAudio>();
}

} // namespace rt
