/*
 * Supplies the device-audio factory for builds without device audio: logs once per call, returns
 * null.
 */
#include "platform/audio/audio_backend.h"

#ifndef RUNTOSS_HAVE_DEVICE_AUDIO

#include "platform/core/log.h"

namespace rt {

std::unique_ptr<AudioBackend> makeDeviceAudio() {
    logInfo("audio: this build has no OpenAL; the game runs silent");
    return nullptr;
}

} // namespace rt

#endif
