// A sound emitter on an object. It plays one clip at a time (play restarts it from the beginning) and
// may layer one-shots over it. Whether it is playing is reckoned in unscaled engine time from the
// clip's length, so a looping clip plays until stopped.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace rt {

class AudioSource : public Component {
public:
    AudioClip clip;
    bool loop = false;
    float volume = 1;         // 0..1
    bool playOnAwake = false; // plays `clip` when the object first becomes active

    ~AudioSource() override;
    void awake() override;

    // Starts `clip` from its beginning; with no clip the source falls silent.
    void play();
    void stop();
    bool isPlaying() const;
    // Plays `shot` once over the current clip at volume × `volumeScale`; `clip` is unchanged.
    void playOneShot(const AudioClip& shot, float volumeScale = 1);

private:
    bool playing_ = false;
    double startedAt_ = 0;
    double oneShotUntil_ = 0;
};

} // namespace rt
