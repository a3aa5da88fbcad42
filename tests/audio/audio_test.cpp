#include <gtest/gtest.h>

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
    void SetUp() override {
        rt::setLogEcho(false);
        rt::installAudio(engine, false);
        audio = rt::AudioSystem::find();
        engine.frame(1.0 / 60);
    }
    void TearDown() override { rt::setLogEcho(true); }
    void seconds(double s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.frame(1.0 / 60);
    }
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

TEST(AudioClipTest, EveryClipOfTheBankIsSoundAndUnknownNamesAreRefused) {
    for (const std::string& name : rt::AudioClip::bankNames()) {
        rt::AudioClip clip = rt::AudioClip::named(name);
        ASSERT_FALSE(clip.empty()) << name;
        EXPECT_GT(clip.length(), 0.05f) << name;
        EXPECT_LT(clip.length(), name == "music" ? 60.0f : 2.0f) << name;
        bool audible = false;
        for (int16_t s : clip.samples()->pcm) audible |= s > 1000 || s < -1000;
        EXPECT_TRUE(audible) << name;
        EXPECT_EQ(clip.samples()->loops, name == "music") << name;
    }
    EXPECT_THROW(rt::AudioClip::named("trumpet"), rt::FormatError);
}

TEST(AudioClipTest, ScenesNameClipsByText) {
    const rt::FieldInfo* field = rt::Registry::of<rt::AudioSource>().field("clip");
    ASSERT_NE(field, nullptr);
    rt::Engine engine;
    auto& s = engine.world().addComponent<rt::AudioSource>(engine.world().createObject("Speaker"));
    field->set(s, rt::Value("coin"));
    EXPECT_EQ(s.clip.name(), "coin");
    EXPECT_EQ(field->get(s).asString(), "coin");
    field->set(s, rt::Value());
    EXPECT_TRUE(s.clip.empty());
    EXPECT_THROW(field->set(s, rt::Value("nope")), rt::FormatError);
}

TEST_F(AudioTest, APlayLastsAsLongAsItsClipAndIsRecorded) {
    rt::AudioSource& s = source("win");
    s.play();
    EXPECT_TRUE(s.isPlaying());
    seconds(s.clip.length() - 0.1);
    EXPECT_TRUE(s.isPlaying());
    seconds(0.2);
    EXPECT_FALSE(s.isPlaying());
    s.play();
    s.play();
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
    EXPECT_EQ(audio->takePlayed(), std::vector<std::string>{"hit"});
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheObjectWakes) {
    auto& w = engine.world();
    rt::GameObject& o = w.createObject("Jukebox");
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
    rt::takeKeptLog();
    rt::Engine engine;
    rt::installAudio(engine, true);
    ASSERT_NE(rt::AudioSystem::find(), nullptr);
    auto& s = engine.world().addComponent<rt::AudioSource>(engine.world().createObject("Speaker"));
    s.clip = rt::AudioClip::named("coin");
    s.play();
    EXPECT_TRUE(s.isPlaying());
    for (const rt::LogLine& line : rt::takeKeptLog()) EXPECT_NE(line.level, rt::LogLevel::Error) << line.text;
    rt::setLogEcho(true);
}
