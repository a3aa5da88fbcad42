/*
 * Turns play and stop requests into back end calls while keeping its own record of what is
 * sounding. That record is a start time and a one-shot end time on the engine's unscaled clock, so
 * isPlaying never asks the device and works with no audio system at all. Sounds handed to the back
 * end are also reported to AudioSystem.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace rt {

RT_CLASS(AudioSource) {
    cls.field("clip", &AudioSource::clip);
    cls.field("loop", &AudioSource::loop);
    cls.field("volume", &AudioSource::volume);
    cls.field("playOnAwake", &AudioSource::playOnAwake);
    cls.op("Play", &AudioSource::play);
    cls.op("Stop", &AudioSource::stop);
}

namespace {

double now() { return Engine::current() ? Engine::current()->time().unscaledTime : 0; }

float clampedVolume(float v) { return std::clamp(v, 0.0f, 1.0f); }

} // namespace

AudioSource::~AudioSource() {
    if (AudioSystem* audio = AudioSystem::find()) audio->backend().release(id());
}

void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::play() {
    AudioSystem* audio = AudioSystem::find();
    if (clip.empty()) {
        playing_ = false;
        if (audio) audio->backend().stop(id());
        return;
    }
    playing_ = true;
    startedAt_ = now();
    if (!audio) return;
    audio->backend().play(id(), clip, clampedVolume(volume), loop);
    audio->started(id(), clip);
}

void AudioSource::stop() {
    playing_ = false;
    oneShotUntil_ = 0;
    if (AudioSystem* audio = AudioSystem::find()) audio->backend().stop(id());
}

bool AudioSource::isPlaying() const {
    double t = now();
    if (t < oneShotUntil_) return true;
    if (!playing_) return false;
    // playing_ stays true after a clip runs out; the elapsed time decides. A 0.5 s clip started at
    // 10.0 counts as playing until 10.5.
    return loop || t - startedAt_ < static_cast<double>(clip.length());
}

void AudioSource::playOneShot(const AudioClip& shot, float volumeScale) {
    if (shot.empty()) return;
    // The later end wins, so a short shot fired during a long one does not shorten the time
    // reported.
    oneShotUntil_ = std::max(oneShotUntil_, now() + static_cast<double>(shot.length()));
    AudioSystem* audio = AudioSystem::find();
    if (!audio) return;
    audio->backend().playOneShot(id(), shot, clampedVolume(volume * volumeScale));
    audio->started(id(), shot);
}

} // namespace rt
