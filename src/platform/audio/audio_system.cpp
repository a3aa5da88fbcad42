/*
 * Connects sources to the one back end they share. Sources report each start through started,
 * which feeds both the log of clip names and the list of ids used to look for music and to release
 * voices when a scene unloads.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"

namespace rt {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

AudioSystem* AudioSystem::find() {
    Engine* e = Engine::current();
    return e ? e->system<AudioSystem>() : nullptr;
}

// Hands over the list and leaves an empty one, so each start is reported once.
std::vector<std::string> AudioSystem::takePlayed() { return std::exchange(played_, {}); }

bool AudioSystem::musicPlaying(const World& world) const {
    for (Id id : sources_) {
        // Ids are resolved afresh on each call; one that yields no AudioSource is skipped.
        auto* source = dynamic_cast<AudioSource*>(world.component(id));
        if (source && source->loop && source->isPlaying()) return true;
    }
    return false;
}

void AudioSystem::started(Id source, const AudioClip& clip) {
    played_.push_back(clip.name());
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::sceneUnloading(World& world) {
    (void)world;
    for (Id id : sources_) backend_->release(id);
    sources_.clear();
}

void AudioSystem::pauseChanged(World& world, bool paused) {
    (void)world;
    suspended_ = paused;
    backend_->setSuspended(paused);
}

void installAudio(Engine& engine, bool useDevice) {
    std::unique_ptr<AudioBackend> backend = useDevice ? makeDeviceAudio() : nullptr;
    if (!backend) backend = makeNullAudio();
    logInfo(std::string("audio: ") + backend->name());
    engine.addSystem(std::make_unique<AudioSystem>(std::move(backend)));
}

} // namespace rt
