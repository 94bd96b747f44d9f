#pragma once
#include <span>

#include "engine/audio/audio_clip.h"

namespace hw {

// Peak and loudness of a sound, in dBFS (full scale = 0 dB; silence gives -200).
struct AudioLevels {
    double peak_db = -200.0;
    double rms_db = -200.0;
    // Fraction of samples at or beyond 0.999 of full scale.
    double clipped_fraction = 0.0;
};

AudioLevels measure_levels(std::span<const float> samples);
AudioLevels measure_levels(const AudioClip& clip);

}  // namespace hw
