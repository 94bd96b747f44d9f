/*
 * Offers an audio device that keeps time but plays only silence.
 */
#pragma once
#include "engine/audio/audio_device.h"

namespace hw {

std::unique_ptr<AudioDevice> make_null_audio_device(int sample_rate);

}  // namespace hw
