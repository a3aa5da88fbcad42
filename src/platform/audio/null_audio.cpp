#include "platform/audio/audio_backend.h"

namespace rt {
namespace {

// Headless hosts and machines without a sound device: every call is accepted and nothing is heard.
class NullAudio : public AudioBackend {
public:
    void play(Id, const AudioClip&, float, bool) override {}
    void playOneShot(Id, const AudioClip&, float) override {}
    void stop(Id) override {}
    void setVolume(Id, float) override {}
    void release(Id) override {}
    const char* name() const override { return "null"; }
};

} // namespace

std::unique_ptr<AudioBackend> makeNullAudio() { return std::make_unique<NullAudio>(); }

} // namespace rt
