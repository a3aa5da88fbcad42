// The game's sounds: every cue and the music loop are recipes for the engine's synthesizer, added to the
// clip bank as the program starts, so the game ships no sound files. The scenes name these clips.

#include <vector>

#include "platform/audio/clip_synth.h"

namespace {

using rt::synth::glide;
using rt::synth::hz;
using rt::synth::key;
using rt::synth::Note;
using rt::synth::tone;
using rt::synth::Wave;

// Eight bars of a bright arpeggio over a bass line; it ends where it began so it loops cleanly.
rt::ClipRecipe music() {
    const double beat = 60.0 / 120.0;
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    std::vector<Note> notes;
    for (int bar = 0; bar < 8; ++bar) {
        const int* chord = chords[bar % 4];
        double barStart = bar * 4 * beat;
        notes.push_back(tone(barStart, 4 * beat * 0.95, key(chord[0] - 24), Wave::Triangle, 0.35));
        for (int step = 0; step < 8; ++step) {
            int pitch = chord[step % 3] + (step >= 4 ? 12 : 0);
            notes.push_back(tone(barStart + step * beat / 2, beat / 2 * 0.9, key(pitch), Wave::Square, 0.12));
        }
    }
    return rt::synth::recipe(std::move(notes), 8 * 4 * beat, true);
}

struct Cue {
    const char* name;
    double seconds;
    std::vector<Note> notes;
};

const bool added = [] {
    const Cue cues[] = {
        {"button", 0.08, {tone(0, 0.08, hz(1200), Wave::Square, 0.3)}},
        {"coin",
         0.3,
         {tone(0, 0.08, key(83), Wave::Square, 0.3), tone(0.08, 0.22, key(88), Wave::Square, 0.3)}},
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
         {glide(0, 0.5, hz(300), hz(700), Wave::Noise, 0.2),
          glide(0, 0.5, hz(220), hz(440), Wave::Sine, 0.3)}},
        {"run", 0.15, {glide(0, 0.15, hz(180), hz(120), Wave::Noise, 0.3)}},
        {"bump",
         0.25,
         {glide(0, 0.25, hz(160), hz(60), Wave::Sine, 0.8), tone(0, 0.06, hz(0), Wave::Noise, 0.3)}},
        {"hit",
         0.2,
         {glide(0, 0.2, hz(500), hz(200), Wave::Square, 0.3), tone(0, 0.05, hz(0), Wave::Noise, 0.4)}},
    };
    for (const Cue& c : cues) rt::AudioClip::add(c.name, rt::synth::recipe(c.notes, c.seconds));
    rt::AudioClip::add("music", music());
    return true;
}();

} // namespace
