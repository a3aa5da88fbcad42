/*
 * Plays short cues through one audio source, so a new clip takes the place of the one before.
 * update() watches five panels and starts a cue on the frame a panel is first seen visible, with
 * one flag per panel to keep it from starting again. The other cues are played on request through
 * cue(). Both paths stop at controlMute, which update() tests before it touches UIManager.
 */
#include "flow/AudioClipScript.h"

#include "flow/UIManager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/registry.h"

RT_CLASS(AudioClipScript) {
    cls.field("audioSource", &AudioClipScript::audioSource);
    cls.field("buttonAudio", &AudioClipScript::buttonAudio);
    cls.field("coinAudio", &AudioClipScript::coinAudio);
    cls.field("winAudio", &AudioClipScript::winAudio);
    cls.field("loseAudio", &AudioClipScript::loseAudio);
    cls.field("startAudio", &AudioClipScript::startAudio);
    cls.field("chestAudio", &AudioClipScript::chestAudio);
    cls.field("switchAudio", &AudioClipScript::switchAudio);
    cls.field("swimAudio", &AudioClipScript::swimAudio);
    cls.field("runAudio", &AudioClipScript::runAudio);
    cls.field("bumpAudio", &AudioClipScript::bumpAudio);
    cls.field("hitAudio", &AudioClipScript::hitAudio);
    cls.field("awardScreen", &AudioClipScript::awardScreen);
    cls.field("coinScreen", &AudioClipScript::coinScreen);
    cls.field("controlMute", &AudioClipScript::controlMute);
    cls.field("controlWin", &AudioClipScript::controlWin);
    cls.field("controlAward", &AudioClipScript::controlAward);
    cls.field("controlLevel", &AudioClipScript::controlLevel);
    cls.field("controlLose", &AudioClipScript::controlLose);
    cls.field("controlCoin", &AudioClipScript::controlCoin);
    cls.op("ButtonClip", &AudioClipScript::ButtonClip);
    cls.op("CoinClip", &AudioClipScript::CoinClip);
    cls.op("StartClip", &AudioClipScript::StartClip);
    cls.op("LoseClip", &AudioClipScript::LoseClip);
    cls.op("ChestClip", &AudioClipScript::ChestClip);
    cls.op("SwitchClip", &AudioClipScript::SwitchClip);
    cls.op("SwimClip", &AudioClipScript::SwimClip);
    cls.op("RunClip", &AudioClipScript::RunClip);
    cls.op("BumpClip", &AudioClipScript::BumpClip);
    cls.op("HitClip", &AudioClipScript::HitClip);
    cls.op("StopClip", &AudioClipScript::StopClip);
    cls.op("Mute", &AudioClipScript::Mute);
    cls.op("Unmute", &AudioClipScript::Unmute);
}

void AudioClipScript::update() {
    // The flags stand still while muted, so a panel that opened during the mute and is still
    // visible after Unmute() plays its cue then.
    if (controlMute) return;
    UIManager& ui = *UIManager::ui;
    // The checks run in this order, so when two panels appear in one frame the later one's clip
    // stays on the source.
    panelCue(ui.winScreen, winAudio, controlWin);
    panelCue(ui.loseScreen, loseAudio, controlLose);
    panelCue(ui.levelScreen, startAudio, controlLevel);
    panelCue(awardScreen, winAudio, controlAward);
    panelCue(coinScreen, coinAudio, controlCoin);
}

// `played` is the panel's own flag, changed in place. A panel visible on frames 1 to 3 and hidden
// on 4 plays on frame 1, does nothing on 2 and 3, and is ready again from 4.
void AudioClipScript::panelCue(const rt::ObjectRef& panel, const rt::AudioClip& clip, bool& played) {
    if (panel->activeInHierarchy()) {
        if (played) return;
        audioSource->clip = clip;
        audioSource->play();
        played = true;
    } else {
        played = false;
    }
}

void AudioClipScript::cue(const rt::AudioClip& clip) {
    if (controlMute) return;
    audioSource->clip = clip;
    audioSource->play();
}

void AudioClipScript::ButtonClip() { cue(buttonAudio); }
void AudioClipScript::CoinClip() { cue(coinAudio); }
void AudioClipScript::StartClip() { cue(startAudio); }
void AudioClipScript::LoseClip() { cue(loseAudio); }
void AudioClipScript::ChestClip() { cue(chestAudio); }
void AudioClipScript::SwitchClip() { cue(switchAudio); }
void AudioClipScript::SwimClip() { cue(swimAudio); }
void AudioClipScript::RunClip() { cue(runAudio); }
void AudioClipScript::BumpClip() { cue(bumpAudio); }
void AudioClipScript::HitClip() { cue(hitAudio); }
// Goes through cue(), so it has no effect while muted.
void AudioClipScript::StopClip() { cue(rt::AudioClip()); }
// Only sets the flag; a clip that is already playing is not stopped.
void AudioClipScript::Mute() { controlMute = true; }
void AudioClipScript::Unmute() { controlMute = false; }
