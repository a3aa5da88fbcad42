/*
 * Renders lists of notes into 16-bit mono samples. Each note is an oscillator shaped by an
 * envelope and added into a floating-point mix, which is clipped and converted at the end. recipe
 * wraps this as a deferred job, so the clip bank knows the size at once and renders when the
 * samples are wanted.
 */
#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rt::synth {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A deterministic noise source: the same clip bytes on every run and host.
struct Lcg {
    uint32_t state = 0x12345678u;
    double next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits become a fraction in [0, 1), then a value in [-1, 1).
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    }
};

double oscillator(Wave wave, double phase, Lcg& noise) {
    double frac = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(2 * kPi * frac);
    case Wave::Square:
        return frac < 0.5 ? 0.6 : -0.6;
    case Wave::Triangle:
        return 4 * std::abs(frac - 0.5) - 1;
    case Wave::Noise:
        return noise.next();
    }
    return 0;
}

// A short attack and an exponential fall keep cues from clicking at their edges.
double envelope(double t, double length) {
    // The rise takes 5 ms, or a tenth of notes shorter than 50 ms; the last 10 ms also fade
    // linearly to zero.
    const double attack = std::min(0.005, length * 0.1);
    if (t < attack) return t / attack;
    double fall = std::exp(-3.0 * (t - attack) / length);
    double tail = std::clamp((length - t) / 0.01, 0.0, 1.0);
    return fall * tail;
}

double toHz(Pitch p) {
    // Note 69 is 440 Hz and 12 notes make an octave, so note 81 gives 880 Hz.
    return p.isNote ? 440.0 * std::pow(2.0, (static_cast<int>(p.value) - 69) / 12.0) : p.value;
}

} // namespace

size_t sampleCount(double seconds) { return static_cast<size_t>(seconds * kRate); }

void render(std::span<const Note> notes, double seconds, ClipSamples& out) {
    std::vector<double> mix(sampleCount(seconds), 0.0);
    Lcg noise;
    for (const Note& n : notes) {
        const double from = toHz(n.from), to = toHz(n.to);
        size_t first = static_cast<size_t>(n.start * kRate);
        size_t count = static_cast<size_t>(n.length * kRate);
        double phase = 0;
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double f = from + (to - from) * (t / n.length);
            // Phase is summed sample by sample, so a glide bends the pitch without jumps in the
            // waveform.
            phase += f / kRate;
            mix[first + i] += n.gain * envelope(t, n.length) * oscillator(n.wave, phase, noise);
        }
    }
    out.sampleRate = kRate;
    out.pcm.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out.pcm[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32000.0));
}

ClipRecipe recipe(std::vector<Note> notes, double seconds, bool loops) {
    ClipRecipe r;
    r.sampleRate = kRate;
    // Uses the same rounding as render; AudioClip::samples throws if the two sizes differ.
    r.sampleCount = sampleCount(seconds);
    r.make = [notes = std::move(notes), seconds, loops](ClipSamples& out) {
        render(notes, seconds, out);
        out.loops = loops;
    };
    return r;
}

} // namespace rt::synth
