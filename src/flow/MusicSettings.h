// The background music, on the component's own audio source, started on the first frame.
#pragma once

#include "platform/core/component.h"

namespace rt {
class AudioSource;
}

class MusicSettings : public rt::Component {
public:
    enum class SpeakerMode { Mono = 1, Stereo = 2 };

    rt::Ref<rt::AudioSource> audioData;
    SpeakerMode speaker = SpeakerMode::Stereo; // a setting of the scene; the music ignores it

    void start() override;

    void PlayMusic();
    void StopMusic();
};
