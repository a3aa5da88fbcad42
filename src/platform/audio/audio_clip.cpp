#include "platform/audio/audio_clip.h"

#include <map>
#include <mutex>

#include "platform/audio/clip_synth.h"
#include "platform/core/errors.h"

namespace rt {

AudioClip AudioClip::named(const std::string& name) {
    // Clips are made on first use and shared by every source; the bank never changes afterwards.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const ClipSamples>> bank;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = bank.find(name);
    if (it == bank.end()) {
        auto samples = std::make_shared<ClipSamples>();
        if (!synth::make(name, *samples)) throw FormatError("no audio clip \"" + name + "\"");
        it = bank.emplace(name, std::move(samples)).first;
    }
    return AudioClip(name, it->second);
}

const std::vector<std::string>& AudioClip::bankNames() { return synth::names(); }

float AudioClip::length() const {
    if (!samples_ || samples_->sampleRate <= 0) return 0;
    return static_cast<float>(samples_->pcm.size()) / static_cast<float>(samples_->sampleRate);
}

} // namespace rt
