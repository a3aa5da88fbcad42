#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rt::synth {
namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Square, Triangle, Noise };

struct Note {
    double start;   // seconds into the clip
    double length;  // seconds
    double freq;    // Hz at the start
    double freqEnd; // Hz at the end (a glide when it differs)
    Wave wave;
    double gain;
};

// A deterministic noise source: the same clip bytes on every run and host.
struct Lcg {
    uint32_t state = 0x12345678u;
    double next() {
        state = state * 1664525u + 1013904223u;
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
    const double attack = std::min(0.005, length * 0.1);
    if (t < attack) return t / attack;
    double fall = std::exp(-3.0 * (t - attack) / length);
    double tail = std::clamp((length - t) / 0.01, 0.0, 1.0);
    return fall * tail;
}

void render(const std::vector<Note>& notes, double seconds, ClipSamples& out) {
    std::vector<double> mix(static_cast<size_t>(seconds * kRate), 0.0);
    Lcg noise;
    for (const Note& n : notes) {
        size_t first = static_cast<size_t>(n.start * kRate);
        size_t count = static_cast<size_t>(n.length * kRate);
        double phase = 0;
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double f = n.freq + (n.freqEnd - n.freq) * (t / n.length);
            phase += f / kRate;
            mix[first + i] += n.gain * envelope(t, n.length) * oscillator(n.wave, phase, noise);
        }
    }
    out.sampleRate = kRate;
    out.pcm.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out.pcm[i] = static_cast<int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * 32000.0));
}

// Midi note number to Hz.
double midi(int n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); }

// A pitch as the recipes give it: Hz, or a midi note number when `isNote` is set.
struct Pitch {
    double value;
    bool isNote;
};
constexpr Pitch hz(double v) { return {v, false}; }
constexpr Pitch key(int n) { return {static_cast<double>(n), true}; }

// A note as the recipes write it, made into a Note (its pitches in Hz) when the clip is rendered. The
// recipes stay constant data instead of code that builds them at start-up.
struct Part {
    double start, length;
    Pitch from, to;
    Wave wave;
    double gain;

    Note note() const {
        auto toHz = [](Pitch p) { return p.isNote ? midi(static_cast<int>(p.value)) : p.value; };
        return {start, length, toHz(from), toHz(to), wave, gain};
    }
};

constexpr Part tone(double start, double length, Pitch pitch, Wave wave = Wave::Sine, double gain = 0.5) {
    return {start, length, pitch, pitch, wave, gain};
}
constexpr Part glide(double start, double length, Pitch from, Pitch to, Wave wave, double gain) {
    return {start, length, from, to, wave, gain};
}

// Eight bars of a bright arpeggio over a bass line; it ends where it began so it loops cleanly.
void music(ClipSamples& out) {
    const double beat = 60.0 / 120.0;
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    std::vector<Note> notes;
    for (int bar = 0; bar < 8; ++bar) {
        const int* chord = chords[bar % 4];
        double barStart = bar * 4 * beat;
        notes.push_back(tone(barStart, 4 * beat * 0.95, key(chord[0] - 24), Wave::Triangle, 0.35).note());
        for (int step = 0; step < 8; ++step) {
            int pitch = chord[step % 3] + (step >= 4 ? 12 : 0);
            notes.push_back(
                tone(barStart + step * beat / 2, beat / 2 * 0.9, key(pitch), Wave::Square, 0.12).note());
        }
    }
    render(notes, 8 * 4 * beat, out);
    out.loops = true;
}

// A cue: at most four parts; the unused ones have no length and are left out.
struct Recipe {
    const char* name;
    double seconds;
    Part parts[4];
};

constexpr Recipe kCues[] = {
    {"button", 0.08, {tone(0, 0.08, hz(1200), Wave::Square, 0.3)}},
    {"coin", 0.3, {tone(0, 0.08, key(83), Wave::Square, 0.3), tone(0.08, 0.22, key(88), Wave::Square, 0.3)}},
    {"win",
     1.0,
     {tone(0, 0.2, key(72), Wave::Square, 0.3), tone(0.2, 0.2, key(76), Wave::Square, 0.3),
      tone(0.4, 0.2, key(79), Wave::Square, 0.3), tone(0.6, 0.4, key(84), Wave::Square, 0.35)}},
    {"lose",
     1.0,
     {tone(0, 0.3, key(67), Wave::Triangle, 0.5), tone(0.3, 0.3, key(63), Wave::Triangle, 0.5),
      glide(0.6, 0.4, key(60), key(55), Wave::Triangle, 0.5)}},
    {"start", 0.5, {tone(0, 0.15, key(67)), tone(0.15, 0.35, key(74))}},
    {"chest",
     0.6,
     {glide(0, 0.2, hz(200), hz(900), Wave::Square, 0.25), tone(0.2, 0.4, key(91), Wave::Sine, 0.4)}},
    {"switch", 0.1, {glide(0, 0.1, hz(600), hz(900), Wave::Square, 0.25)}},
    {"swim",
     0.5,
     {glide(0, 0.5, hz(300), hz(700), Wave::Noise, 0.2), glide(0, 0.5, hz(220), hz(440), Wave::Sine, 0.3)}},
    {"run", 0.15, {glide(0, 0.15, hz(180), hz(120), Wave::Noise, 0.3)}},
    {"bump",
     0.25,
     {glide(0, 0.25, hz(160), hz(60), Wave::Sine, 0.8), tone(0, 0.06, hz(0), Wave::Noise, 0.3)}},
    {"hit",
     0.2,
     {glide(0, 0.2, hz(500), hz(200), Wave::Square, 0.3), tone(0, 0.05, hz(0), Wave::Noise, 0.4)}},
};

} // namespace

const std::vector<std::string>& names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> n;
        for (const Recipe& r : kCues) n.emplace_back(r.name);
        n.emplace_back("music");
        return n;
    }();
    return list;
}

bool make(const std::string& name, ClipSamples& out) {
    if (name == "music") {
        music(out);
        return true;
    }
    for (const Recipe& r : kCues) {
        if (name != r.name) continue;
        std::vector<Note> notes;
        for (const Part& p : r.parts)
            if (p.length > 0) notes.push_back(p.note());
        render(notes, r.seconds, out);
        return true;
    }
    return false;
}

} // namespace rt::synth
