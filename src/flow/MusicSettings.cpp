/*
 * Starts the music and lets scene events play or stop it through one shared audio source
 * reference.
 */
#include "flow/MusicSettings.h"

#include "platform/audio/audio_source.h"
#include "platform/core/registry.h"

RT_CLASS(MusicSettings) {
    cls.field("audioData", &MusicSettings::audioData);
    cls.field("speaker", &MusicSettings::speaker);
    cls.op("PlayMusic", &MusicSettings::PlayMusic);
    cls.op("StopMusic", &MusicSettings::StopMusic);
}

void MusicSettings::start() {
    // Replaces a reference set in the scene, so later calls act on this source.
    audioData = getComponent<rt::AudioSource>();
    audioData->play();
}

void MusicSettings::PlayMusic() { audioData->play(); }

void MusicSettings::StopMusic() { audioData->stop(); }
