#include "platform/audio/audio_clip.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/core/errors.h"

namespace rt {

// One clip of the bank, shared by every source that names it.
struct AudioClip::Entry {
    ClipRecipe recipe;
    mutable std::once_flag made;
    mutable ClipSamples samples;
};

namespace {

struct Bank {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<AudioClip::Entry>, std::less<>> clips;
    std::vector<std::string> names;
};

// Clips are added while the program starts, before any scene names one: the bank is built on first use
// rather than by static initialisation order.
Bank& bank() {
    static Bank b;
    return b;
}

} // namespace

AudioClip AudioClip::named(const std::string& name) {
    Bank& b = bank();
    std::lock_guard<std::mutex> lock(b.mutex);
    auto it = b.clips.find(name);
    if (it == b.clips.end()) throw FormatError("no audio clip \"" + name + "\"");
    return AudioClip(name, it->second);
}

void AudioClip::add(const std::string& name, ClipRecipe recipe) {
    Bank& b = bank();
    std::lock_guard<std::mutex> lock(b.mutex);
    auto entry = std::make_shared<Entry>();
    entry->recipe = std::move(recipe);
    if (!b.clips.emplace(name, std::move(entry)).second)
        throw std::logic_error("audio clip \"" + name + "\" added twice");
    b.names.push_back(name);
}

const std::vector<std::string>& AudioClip::bankNames() { return bank().names; }

const ClipSamples* AudioClip::samples() const {
    if (!entry_) return nullptr;
    const Entry& e = *entry_;
    std::call_once(e.made, [&] {
        e.recipe.make(e.samples);
        // The length sources reckoned with must be the length that sounds.
        if (e.samples.pcm.size() != e.recipe.sampleCount || e.samples.sampleRate != e.recipe.sampleRate)
            throw std::logic_error("audio clip \"" + name_ + "\" is not the size its recipe gives");
    });
    return &e.samples;
}

float AudioClip::length() const {
    if (!entry_ || entry_->recipe.sampleRate <= 0) return 0;
    return static_cast<float>(entry_->recipe.sampleCount) / static_cast<float>(entry_->recipe.sampleRate);
}

} // namespace rt
