// Audio clips: short mono sounds made in code (no sound files are shipped), named so that scenes can
// refer to them. The game adds each clip's recipe to the bank; its samples are made the first time they
// are wanted, so a scene that names a clip costs only the look-up. An empty clip is "no clip": a source
// given it plays nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/function.h"

namespace rt {

struct ClipSamples {
    int sampleRate = 22050;   // samples per second
    std::vector<int16_t> pcm; // mono, 16-bit signed
    bool loops = false;       // made to repeat seamlessly (the music)
};

// How a clip of the bank is made. Its size is given up front: a source reckons how long it plays from
// that, without the samples.
struct ClipRecipe {
    int sampleRate = 22050;
    size_t sampleCount = 0;
    // Fills in exactly `sampleCount` samples at `sampleRate`.
    rt::Function<void(ClipSamples&)> make;
};

class AudioClip {
public:
    AudioClip() = default;
    // A clip of the bank; raises FormatError naming the clip when there is none by that name.
    static AudioClip named(const std::string& name);
    // Adds a clip to the bank; a name may be added only once (std::logic_error).
    static void add(const std::string& name, ClipRecipe recipe);
    // The names of the bank, in the order they were added.
    static const std::vector<std::string>& bankNames();

    bool empty() const { return !entry_; }
    const std::string& name() const { return name_; }
    // Seconds of sound; 0 for no clip.
    float length() const;
    // The samples, made on the first call for any clip of this name; null for no clip.
    const ClipSamples* samples() const;
    bool operator==(const AudioClip& o) const { return name_ == o.name_; }

    // The bank's record of one clip; opaque outside the bank.
    struct Entry;

private:
    AudioClip(std::string name, std::shared_ptr<const Entry> entry)
        : name_(std::move(name)), entry_(std::move(entry)) {}
    std::string name_;
    std::shared_ptr<const Entry> entry_;
};

// Scenes name clips by text; null is no clip.
template <> struct FieldTraits<AudioClip> {
    static std::string kind() { return "clip"; }
    static Value get(const AudioClip& c) { return c.empty() ? Value() : Value(c.name()); }
    static void set(AudioClip& m, const Value& v) {
        m = v.isNull() || (v.is<std::string>() && v.asString().empty())
                ? AudioClip()
                : AudioClip::named(v.asString("clip field"));
    }
};

} // namespace rt
