// A small synthesizer for sounds written as recipes: notes of a few oscillators with pitch glides and
// envelopes, mixed into a mono clip. A game can ship its sounds as recipes instead of files, and the
// same bytes come out on every host.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace rt::synth {

inline constexpr int kRate = 22050;

enum class Wave { Sine, Square, Triangle, Noise };

// A pitch as recipes give it: Hz, or a midi note number when `isNote` is set.
struct Pitch {
    double value;
    bool isNote;
};
constexpr Pitch hz(double v) { return {v, false}; }
constexpr Pitch key(int n) { return {static_cast<double>(n), true}; }

// One oscillator over a stretch of the clip; a glide when `from` and `to` differ. A note without length
// sounds nothing, so fixed-size recipe tables may leave slots empty.
struct Note {
    double start;  // seconds into the clip
    double length; // seconds
    Pitch from, to;
    Wave wave;
    double gain;
};

constexpr Note tone(double start, double length, Pitch pitch, Wave wave = Wave::Sine, double gain = 0.5) {
    return {start, length, pitch, pitch, wave, gain};
}
constexpr Note glide(double start, double length, Pitch from, Pitch to, Wave wave, double gain) {
    return {start, length, from, to, wave, gain};
}

// The number of samples in a clip `seconds` long.
size_t sampleCount(double seconds);

// Mixes `notes` into a clip `seconds` long; what sounds past its end is cut off.
void render(std::span<const Note> notes, double seconds, ClipSamples& out);

// The bank's recipe for the clip `render` makes of `notes`; `loops` marks a clip made to repeat.
ClipRecipe recipe(std::vector<Note> notes, double seconds, bool loops = false);

} // namespace rt::synth
