// The built-in sound bank: every cue and the music loop are synthesized from a few oscillators with
// envelopes, so the game ships no sound files and the same bytes come out on every host.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace rt::synth {

// The clip names, one per cue, in bank order.
const std::vector<std::string>& names();
// Synthesizes the named clip; false when the bank has no such name.
bool make(const std::string& name, ClipSamples& out);

} // namespace rt::synth
