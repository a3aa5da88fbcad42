// What makes sound: the null back end (headless; silent), OpenAL (desktop) and Web Audio (browser). A back
// end only renders; whether a source is playing is kept by the source itself in engine time, so every host
// agrees on it. Called on the main thread.
#pragma once

#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/handle.h"

namespace rt {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // `source` starts `clip` from its beginning, replacing what it played before.
    virtual void play(Id source, const AudioClip& clip, float volume, bool loop) = 0;
    // Layers `clip` over whatever `source` plays, without replacing it.
    virtual void playOneShot(Id source, const AudioClip& clip, float volume) = 0;
    virtual void stop(Id source) = 0;
    virtual void setVolume(Id source, float volume) = 0;
    // The source's component is gone; free what was kept for it.
    virtual void release(Id source) = 0;
    // The game is paused: the device falls silent, and plays on from where it was when resumed.
    virtual void setSuspended(bool suspended) { (void)suspended; }
    virtual const char* name() const = 0;
};

std::unique_ptr<AudioBackend> makeNullAudio();

// The build's sound device: OpenAL on the desktop, Web Audio in the browser. Null when the build has
// none or it does not open; the reason is logged, not raised.
std::unique_ptr<AudioBackend> makeDeviceAudio();

} // namespace rt
