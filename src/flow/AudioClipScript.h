// All the game's short cues, on one shared audio source: five play by themselves when their panel
// becomes visible (once per showing), the rest when the scene calls them. Muting silences the cues,
// not the music.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace rt {
class AudioSource;
}

class AudioClipScript : public rt::Component {
public:
    rt::Ref<rt::AudioSource> audioSource;
    rt::AudioClip buttonAudio;
    rt::AudioClip coinAudio;
    rt::AudioClip winAudio;
    rt::AudioClip loseAudio;
    rt::AudioClip startAudio;
    rt::AudioClip chestAudio;
    rt::AudioClip switchAudio;
    rt::AudioClip swimAudio;
    rt::AudioClip runAudio;
    rt::AudioClip bumpAudio;
    rt::AudioClip hitAudio;
    rt::ObjectRef awardScreen;
    rt::ObjectRef coinScreen;
    bool controlMute = false;
    // True while the matching panel is visible and its cue has played.
    bool controlWin = false;
    bool controlAward = false;
    bool controlLevel = false;
    bool controlLose = false;
    bool controlCoin = false;

    void update() override;

    void ButtonClip();
    void CoinClip();
    void StartClip();
    void LoseClip();
    void ChestClip();
    void SwitchClip();
    void SwimClip();
    void RunClip();
    void BumpClip();
    void HitClip();
    // Plays no clip, which silences the source.
    void StopClip();
    void Mute();
    void Unmute();

private:
    void cue(const rt::AudioClip& clip);
    void panelCue(const rt::ObjectRef& panel, const rt::AudioClip& clip, bool& played);
};
