// The engine's audio: the back end every AudioSource plays through, and the record of what was started
// (the driver's `dump audio`, tests). Without a sound device the game plays on silently.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/engine.h"

namespace rt {

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);

    // The audio system of the running engine, or null when none is installed.
    static AudioSystem* find();

    AudioBackend& backend() { return *backend_; }
    // Clip names started since the last call, in order (plays and one-shots alike).
    std::vector<std::string> takePlayed();
    // A source looping its clip is playing: that is the music.
    bool musicPlaying(const World& world) const;

    // The device is silent while the game is paused.
    bool suspended() const { return suspended_; }

    void started(Id source, const AudioClip& clip);
    void sceneUnloading(World& world) override;
    void pauseChanged(World& world, bool paused) override;

private:
    std::unique_ptr<AudioBackend> backend_;
    std::vector<std::string> played_;
    std::vector<Id> sources_;
    bool suspended_ = false;
};

// Installs audio into `engine`: the build's sound device when `useDevice` and it opens, else the null
// back end.
void installAudio(Engine& engine, bool useDevice);

} // namespace rt
