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

Note tone(double start, double length, double freq, Wave wave = Wave::Sine, double gain = 0.5) {
    return {start, length, freq, freq, wave, gain};
}
Note glide(double start, double length, double from, double to, Wave wave, double gain) {
    return {start, length, from, to, wave, gain};
}

// Midi note number to Hz.
double midi(int n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); }

// Eight bars of a bright arpeggio over a bass line; it ends where it began so it loops cleanly.
void music(ClipSamples& out) {
    const double beat = 60.0 / 120.0;
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    std::vector<Note> notes;
    for (int bar = 0; bar < 8; ++bar) {
        const int* chord = chords[bar % 4];
        double barStart = bar * 4 * beat;
        notes.push_back(tone(barStart, 4 * beat * 0.95, midi(chord[0] - 24), Wave::Triangle, 0.35));
        for (int step = 0; step < 8; ++step) {
            int pitch = chord[step % 3] + (step >= 4 ? 12 : 0);
            notes.push_back(
                tone(barStart + step * beat / 2, beat / 2 * 0.9, midi(pitch), Wave::Square, 0.12));
        }
    }
    render(notes, 8 * 4 * beat, out);
    out.loops = true;
}

struct Recipe {
    const char* name;
    double seconds;
    std::vector<Note> notes;
};

const std::vector<Recipe>& cues() {
    static const std::vector<Recipe> list = {
        {"button", 0.08, {tone(0, 0.08, 1200, Wave::Square, 0.3)}},
        {"coin",
         0.3,
         {tone(0, 0.08, midi(83), Wave::Square, 0.3), tone(0.08, 0.22, midi(88), Wave::Square, 0.3)}},
        {"win",
         1.0,
         {tone(0, 0.2, midi(72), Wave::Square, 0.3), tone(0.2, 0.2, midi(76), Wave::Square, 0.3),
          tone(0.4, 0.2, midi(79), Wave::Square, 0.3), tone(0.6, 0.4, midi(84), Wave::Square, 0.35)}},
        {"lose",
         1.0,
         {tone(0, 0.3, midi(67), Wave::Triangle, 0.5), tone(0.3, 0.3, midi(63), Wave::Triangle, 0.5),
          glide(0.6, 0.4, midi(60), midi(55), Wave::Triangle, 0.5)}},
        {"start", 0.5, {tone(0, 0.15, midi(67)), tone(0.15, 0.35, midi(74))}},
        {"chest",
         0.6,
         {glide(0, 0.2, 200, 900, Wave::Square, 0.25), tone(0.2, 0.4, midi(91), Wave::Sine, 0.4)}},
        {"switch", 0.1, {glide(0, 0.1, 600, 900, Wave::Square, 0.25)}},
        {"swim", 0.5, {glide(0, 0.5, 300, 700, Wave::Noise, 0.2), glide(0, 0.5, 220, 440, Wave::Sine, 0.3)}},
        {"run", 0.15, {glide(0, 0.15, 180, 120, Wave::Noise, 0.3)}},
        {"bump", 0.25, {glide(0, 0.25, 160, 60, Wave::Sine, 0.8), tone(0, 0.06, 0, Wave::Noise, 0.3)}},
        {"hit", 0.2, {glide(0, 0.2, 500, 200, Wave::Square, 0.3), tone(0, 0.05, 0, Wave::Noise, 0.4)}},
    };
    return list;
}

} // namespace

const std::vector<std::string>& names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> n;
        for (const Recipe& r : cues()) n.emplace_back(r.name);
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
    for (const Recipe& r : cues()) {
        if (name != r.name) continue;
        render(r.notes, r.seconds, out);
        return true;
    }
    return false;
}

} // namespace rt::synth
