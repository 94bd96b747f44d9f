/*
 * Chooses the backend for each way of opening a device. The OpenAL factories report failure with a
 * null pointer, and the silent device then takes their place, at the requested rate for loopback
 * and at 44100 for open().
 */
#include "engine/audio/audio_device.h"

#include "engine/audio/null_audio_device.h"
#include "engine/audio/openal_device.h"
#include "engine/core/log.h"

namespace hw {

std::unique_ptr<AudioDevice> AudioDevice::open() {
    if (auto device = make_openal_device()) return device;
    log::info("audio: using the silent audio backend");
    return make_null_audio_device(44100);
}

std::unique_ptr<AudioDevice> AudioDevice::open_null(int sample_rate) {
    return make_null_audio_device(sample_rate);
}

std::unique_ptr<AudioDevice> AudioDevice::open_loopback(int sample_rate) {
    if (auto device = make_openal_loopback_device(sample_rate)) return device;
    log::info("audio: using the silent audio backend");
    return make_null_audio_device(sample_rate);
}

}  // namespace hw
