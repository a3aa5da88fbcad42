// Audio clips: short mono sounds made in code at start-up (no sound files are shipped), named so that
// scenes can refer to them. An empty clip is "no clip": a source given it plays nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/field_traits.h"

namespace rt {

struct ClipSamples {
    int sampleRate = 22050;   // samples per second
    std::vector<int16_t> pcm; // mono, 16-bit signed
    bool loops = false;       // made to repeat seamlessly (the music)
};

class AudioClip {
public:
    AudioClip() = default;
    // A clip of the built-in bank; raises FormatError naming the clip when there is none by that name.
    static AudioClip named(const std::string& name);
    // The names of the built-in bank, in a fixed order.
    static const std::vector<std::string>& bankNames();

    bool empty() const { return !samples_; }
    const std::string& name() const { return name_; }
    // Seconds of sound; 0 for no clip.
    float length() const;
    const ClipSamples* samples() const { return samples_.get(); }
    bool operator==(const AudioClip& o) const { return name_ == o.name_; }

private:
    AudioClip(std::string name, std::shared_ptr<const ClipSamples> samples)
        : name_(std::move(name)), samples_(std::move(samples)) {}
    std::string name_;
    std::shared_ptr<const ClipSamples> samples_;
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
