/*
 * Checks clips, sources and the audio system without listening to anything: what was started is
 * read from the system's list of played clip names, and what still sounds from isPlaying. Clips
 * are registered by name with a recipe that makes their samples on demand, and sources refer to
 * them by that name. Playing time is game time, so tests advance it by stepping engine frames.
 * Reading the list of played names also empties it, so each check sees only what was started since
 * the last one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace {

class AudioTest : public ::testing::Test {
protected:
    // The system can be found only once installAudio has run, so the order matters. One frame is
    // stepped before the test body starts.
    void SetUp() override {
        rt::setLogEcho(false);
        rt::installAudio(engine, false);
        audio = rt::AudioSystem::find();
        engine.frame(1.0 / 60);
    }
    void TearDown() override { rt::setLogEcho(true); }
    // Half a frame is added before the cut to int, so the count is rounded to the nearest frame:
    // 0.2 seconds is 12 frames even if the product comes out just below 12.
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.frame(1.0 / 60);
    }
    // A null clip name leaves the source with no clip. Every call creates a further object, so two
    // sources in one test are independent.
    rt::AudioSource& source(const char* clip, bool loop = false) {
        auto& s = engine.world().addComponent<rt::AudioSource>(engine.world().createObject("Speaker"));
        if (clip) s.clip = rt::AudioClip::named(clip);
        s.loop = loop;
        return s;
    }

    rt::Engine engine;
    rt::AudioSystem* audio = nullptr;
};

} // namespace

// A recipe that counts how often its samples were made.
rt::ClipRecipe countedRecipe(int& made, size_t count, size_t makes) {
    // count is the length the recipe promises and makes is the number of samples it delivers; a
    // test passes different numbers to make the two disagree. The counter is held by reference and
    // must live as long as the recipe does.
    rt::ClipRecipe r;
    r.sampleRate = 1000;
    r.sampleCount = count;
    r.make = [&made, makes](rt::ClipSamples& out) {
        ++made;
        out.sampleRate = 1000;
        out.pcm.assign(makes, 7);
    };
    return r;
}

TEST(AudioClipTest, SamplesAreMadeOnceWhenFirstWantedAndUnknownNamesAreRefused) {
    // Static because the recipe refers to it and the clip stays registered by name beyond a single
    // handle.
    static int made = 0;
    rt::AudioClip::add("test-lazy", countedRecipe(made, 250, 250));
    rt::AudioClip a = rt::AudioClip::named("test-lazy");
    rt::AudioClip b = rt::AudioClip::named("test-lazy");
    // 250 samples at 1000 per second are 0.25 seconds. The length comes from the recipe's figures,
    // so asking for it makes no samples, as the zero count below confirms.
    EXPECT_FLOAT_EQ(a.length(), 0.25f);
    EXPECT_EQ(made, 0);
    ASSERT_NE(a.samples(), nullptr);
    EXPECT_EQ(a.samples()->pcm.size(), 250u);
    // Both handles give the same pointer: the samples belong to the named clip and not to the
    // handle, so the recipe ran once for the two.
    EXPECT_EQ(b.samples(), a.samples());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(rt::AudioClip().samples(), nullptr);
    EXPECT_THROW(rt::AudioClip::add("test-lazy", countedRecipe(made, 1, 1)), std::logic_error);
    EXPECT_THROW(rt::AudioClip::named("trumpet"), rt::FormatError);
}

// The recipe promises 250 samples and makes 200. The promised count already serves as the clip's
// length before anything is made, so the two have to agree.
TEST(AudioClipTest, ARecipeThatMakesAnotherLengthThanItGivesIsRefused) {
    static int made = 0;
    rt::AudioClip::add("test-short", countedRecipe(made, 250, 200));
    EXPECT_THROW(rt::AudioClip::named("test-short").samples(), std::logic_error);
}

TEST(AudioClipTest, ScenesNameClipsByText) {
    const rt::FieldInfo* field = rt::Registry::of<rt::AudioSource>().field("clip");
    ASSERT_NE(field, nullptr);
    rt::Engine engine;
    auto& s = engine.world().addComponent<rt::AudioSource>(engine.world().createObject("Speaker"));
    field->set(s, rt::Value("coin"));
    EXPECT_EQ(s.clip.name(), "coin");
    EXPECT_EQ(field->get(s).asString(), "coin");
    // An empty value clears the clip, while a name that is not registered throws instead of
    // leaving a silent source.
    field->set(s, rt::Value());
    EXPECT_TRUE(s.clip.empty());
    EXPECT_THROW(field->set(s, rt::Value("nope")), rt::FormatError);
}

TEST_F(AudioTest, APlayLastsAsLongAsItsClipAndIsRecorded) {
    rt::AudioSource& s = source("win");
    s.play();
    EXPECT_TRUE(s.isPlaying());
    // Stops a tenth of a second before the end; the 0.2 seconds that follow pass it by about as
    // much, so rounding to whole frames cannot decide either check.
    seconds(s.clip.length() - 0.1);
    EXPECT_TRUE(s.isPlaying());
    seconds(0.2);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    s.play();
    // One name for each call of play, including the one made while the clip was already playing.
    EXPECT_EQ(audio->takePlayed(), (std::vector<std::string>{"win", "win", "win"}));
    EXPECT_TRUE(audio->takePlayed().empty());
}

TEST_F(AudioTest, StopAndPlayingNoClipSilenceTheSource) {
    rt::AudioSource& s = source("lose");
    s.play();
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    s.play();
    s.clip = rt::AudioClip();
    // Playing with no clip ends the sound that was running and adds nothing to the list, so only
    // the two plays of "lose" are recorded.
    s.play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio->takePlayed(), (std::vector<std::string>{"lose", "lose"}));
}

TEST_F(AudioTest, ALoopingSourceIsTheMusicUntilStopped) {
    rt::AudioSource& music = source("music", true);
    rt::AudioSource& cue = source("button");
    EXPECT_FALSE(audio->musicPlaying(engine.world()));
    music.play();
    cue.play();
    // Running a second past the clip's length shows that it started over. The cue does not loop,
    // and once music stops nothing counts as music.
    seconds(music.clip.length() + 1);
    EXPECT_TRUE(audio->musicPlaying(engine.world()));
    EXPECT_TRUE(music.isPlaying());
    music.stop();
    EXPECT_FALSE(audio->musicPlaying(engine.world()));
}

TEST_F(AudioTest, AOneShotLayersOverTheClipWithoutReplacingIt) {
    rt::AudioSource& s = source("run");
    s.playOneShot(rt::AudioClip::named("hit"));
    EXPECT_EQ(s.clip.name(), "run");
    EXPECT_TRUE(s.isPlaying());
    seconds(1);
    EXPECT_FALSE(s.isPlaying());
    // "run" is only the source's clip and was never started, so the one-shot alone is in the list.
    EXPECT_EQ(audio->takePlayed(), std::vector<std::string>{"hit"});
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheObjectWakes) {
    auto& w = engine.world();
    rt::GameObject& o = w.createObject("Jukebox");
    // The object is made inactive before it gets its source, so waking waits until the clip and
    // playOnAwake are set.
    o.setActive(false);
    auto& s = w.addComponent<rt::AudioSource>(o);
    s.clip = rt::AudioClip::named("start");
    s.playOnAwake = true;
    EXPECT_TRUE(audio->takePlayed().empty());
    o.setActive(true);
    EXPECT_EQ(audio->takePlayed(), std::vector<std::string>{"start"});
}

TEST(AudioInstallTest, NoSoundDeviceIsNotAnError) {
    rt::setLogEcho(false);
    // Drops earlier lines, so that an error found below can only come from this install and play.
    rt::takeKeptLog();
    rt::Engine engine;
    rt::installAudio(engine, true);
    ASSERT_NE(rt::AudioSystem::find(), nullptr);
    auto& s = engine.world().addComponent<rt::AudioSource>(engine.world().createObject("Speaker"));
    s.clip = rt::AudioClip::named("coin");
    // A play must count as playing whether or not the machine has a sound device, since game code
    // may wait on it.
    s.play();
    EXPECT_TRUE(s.isPlaying());
    for (const rt::LogLine& line : rt::takeKeptLog()) EXPECT_NE(line.level, rt::LogLevel::Error) << line.text;
    rt::setLogEcho(true);
}

TEST_F(AudioTest, ThePausedGameIsSilentAndACueGoesOnWhereItWasOnReturn) {
    auto& cue = source("button");
    cue.play();
    engine.setPaused(true);
    EXPECT_TRUE(audio->suspended());
    // Ten seconds away are no game time: the short cue has not run out when the game comes back.
    for (int i = 0; i < 600; ++i) engine.displayFrame(1.0 / 60);
    engine.setPaused(false);
    EXPECT_FALSE(audio->suspended());
    EXPECT_TRUE(cue.isPlaying());
    // Only now does the cue's remaining time run, and the extra tenth carries it past its end.
    seconds(cue.clip.length() + 0.1);
    EXPECT_FALSE(cue.isPlaying());
}
