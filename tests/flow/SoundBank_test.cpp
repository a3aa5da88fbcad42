/*
 * Checks that the sound bank holds each cue in a fixed list, then goes through all its clips for
 * length, loudness and looping, where only "music" may loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/audio/audio_clip.h"

TEST(SoundBankTest, EveryClipIsAudibleAndAsLongAsItsSamples) {
    const auto& names = rt::AudioClip::bankNames();
    for (const char* cue :
         {"button", "coin", "win", "lose", "start", "chest", "switch", "swim", "run", "bump", "hit", "music"})
        EXPECT_NE(std::find(names.begin(), names.end(), cue), names.end()) << cue;
    for (const std::string& name : names) {
        rt::AudioClip clip = rt::AudioClip::named(name);
        ASSERT_FALSE(clip.empty()) << name;
        EXPECT_GT(clip.length(), 0.05f) << name;
        EXPECT_LT(clip.length(), name == "music" ? 60.0f : 2.0f) << name;
        const rt::ClipSamples& s = *clip.samples();
        // The comparison is exact, so length() must come to this same quotient: 22050 samples at a
        // rate of 44100 would be 0.5 seconds.
        EXPECT_EQ(clip.length(), static_cast<float>(s.pcm.size()) / static_cast<float>(s.sampleRate)) << name;
        bool audible = false;
        // One sample beyond 1000 in either direction is enough.
        for (int16_t v : s.pcm) audible |= v > 1000 || v < -1000;
        EXPECT_TRUE(audible) << name;
        EXPECT_EQ(s.loops, name == "music") << name;
    }
}
