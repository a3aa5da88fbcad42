/*
 * Checks which clips AudioClipScript plays when panels appear, and that MusicSettings starts,
 * stops and restarts a looping source. SoundScene extends the flow scene with a source, named
 * clips and two more panels. Tests show or hide panels, run frames and compare the clip names from
 * played(). Reading takes the list away, so each read covers only what was played since the one
 * before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/AudioClipScript.h"
#include "flow/MusicSettings.h"
#include "flow_scene.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"

namespace {

using Played = std::vector<std::string>;

class SoundScene : public FlowScene {
public:
    SoundScene() {
        rt::installAudio(engine, false);
        rt::World& w = world();
        rt::GameObject& o = w.createObject("Sound");
        source = &w.addComponent<rt::AudioSource>(o);
        cues = &w.addComponent<AudioClipScript>(o);
        cues->audioSource = source;
        cues->winAudio = rt::AudioClip::named("win");
        cues->loseAudio = rt::AudioClip::named("lose");
        cues->startAudio = rt::AudioClip::named("start");
        cues->coinAudio = rt::AudioClip::named("coin");
        cues->buttonAudio = rt::AudioClip::named("button");
        cues->awardScreen = w.createObject("Award").ref();
        cues->coinScreen = w.createObject("CoinPanel").ref();
        // Both panels start hidden, so that a later setActive(true) is a real change from hidden
        // to shown.
        cues->awardScreen->setActive(false);
        cues->coinScreen->setActive(false);
        frames(1);
        // Throws away whatever the set-up frame played, so that a test's first read holds only its
        // own cues.
        played();
    }
    Played played() { return rt::AudioSystem::find()->takePlayed(); }

    rt::AudioSource* source = nullptr;
    AudioClipScript* cues = nullptr;
};

} // namespace

TEST(AudioClipScriptTest, EachPanelCuePlaysOncePerShowing) {
    struct Case {
        // A function picks the panel because each case builds its own scene, and the panel exists
        // only once that scene does.
        rt::ObjectRef (*panel)(SoundScene&);
        const char* clip;
    };
    const Case cases[] = {
        {[](SoundScene& s) { return s.ui().winScreen; }, "win"},
        {[](SoundScene& s) { return s.ui().loseScreen; }, "lose"},
        {[](SoundScene& s) { return s.ui().levelScreen; }, "start"},
        {[](SoundScene& s) { return s.cues->awardScreen; }, "win"},
        {[](SoundScene& s) { return s.cues->coinScreen; }, "coin"},
    };
    for (const Case& c : cases) {
        SoundScene scene;
        rt::ObjectRef panel = c.panel(scene);
        panel->setActive(true);
        // Thirty frames with the panel up must give a single entry: the cue belongs to the
        // showing, not to the frame.
        scene.frames(30);
        EXPECT_EQ(scene.played(), Played{c.clip});
        panel->setActive(false);
        // A frame runs while the panel is hidden, so the script can notice that it went before it
        // is shown again.
        scene.frames(1);
        panel->setActive(true);
        scene.frames(5);
        EXPECT_EQ(scene.played(), Played{c.clip});
    }
}

TEST(AudioClipScriptTest, TheThrowingLosePanelHasNoCue) {
    SoundScene scene;
    scene.ui().loseScreen2->setActive(true);
    scene.frames(5);
    EXPECT_TRUE(scene.played().empty());
}

TEST(AudioClipScriptTest, WinAndAwardInOneFrameRestartTheSameCue) {
    SoundScene scene;
    scene.ui().winScreen->setActive(true);
    scene.cues->awardScreen->setActive(true);
    // Both panels use the win clip and come up before the same frame. The list still gets two
    // entries, as the second start is not merged with the first.
    scene.frames(1);
    EXPECT_EQ(scene.played(), (Played{"win", "win"}));
}

TEST(AudioClipScriptTest, APanelShownWhileMutedPlaysInTheFirstUnmutedFrame) {
    SoundScene scene;
    scene.cues->Mute();
    scene.ui().winScreen->setActive(true);
    // This press is lost, not postponed: after unmuting only the win cue is heard, because its
    // panel is still up.
    scene.cues->ButtonClip();
    scene.frames(10);
    EXPECT_TRUE(scene.played().empty());
    scene.cues->Unmute();
    scene.frames(1);
    EXPECT_EQ(scene.played(), Played{"win"});
}

TEST(AudioClipScriptTest, StopClipSilencesUnlessMuted) {
    SoundScene scene;
    scene.cues->ButtonClip();
    scene.cues->Mute();
    // While muted, StopClip leaves the source playing its button clip; the same call after Unmute
    // ends it.
    scene.cues->StopClip();
    EXPECT_TRUE(scene.source->isPlaying());
    EXPECT_EQ(scene.source->clip.name(), "button");
    scene.cues->Unmute();
    scene.cues->StopClip();
    EXPECT_FALSE(scene.source->isPlaying());
    EXPECT_EQ(scene.played(), Played{"button"});
}

TEST(MusicSettingsTest, MusicStartsOnTheFirstFrameAndStopsAndRestarts) {
    FlowScene scene;
    rt::installAudio(scene.engine, false);
    rt::World& w = scene.world();
    rt::GameObject& o = w.createObject("Music");
    auto& source = w.addComponent<rt::AudioSource>(o);
    source.clip = rt::AudioClip::named("music");
    source.loop = true;
    auto& music = w.addComponent<MusicSettings>(o);
    // No PlayMusic call comes before this frame, so the first entry is due to start-up alone.
    scene.frames(1);
    rt::AudioSystem& audio = *rt::AudioSystem::find();
    EXPECT_EQ(audio.takePlayed(), Played{"music"});
    EXPECT_TRUE(audio.musicPlaying(w));
    music.StopMusic();
    EXPECT_FALSE(audio.musicPlaying(w));
    music.PlayMusic();
    EXPECT_TRUE(audio.musicPlaying(w));
    EXPECT_EQ(audio.takePlayed(), Played{"music"});
}
