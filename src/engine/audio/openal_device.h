#pragma once
#include "engine/audio/audio_device.h"

namespace hw {

// The OpenAL Soft backends; nullptr (after a log line) when the device cannot be opened.
std::unique_ptr<AudioDevice> make_openal_device();
std::unique_ptr<AudioDevice> make_openal_loopback_device(int sample_rate);

}  // namespace hw
