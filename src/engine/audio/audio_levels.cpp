/*
 * Measures peak, RMS and clipping in one pass over the samples, dividing by full scale so that
 * float and 16-bit input share the same code.
 */
#include "engine/audio/audio_levels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hw {
namespace {

// The floor meets the curve, as 1e-10 is exactly -200 dB, and it keeps zero away from the
// logarithm.
double to_db(double amplitude) {
    return amplitude > 1e-10 ? 20.0 * std::log10(amplitude) : -200.0;
}

template <typename T>
AudioLevels measure(std::span<const T> samples, double full_scale) {
    AudioLevels levels;
    if (samples.empty()) return levels;
    double peak = 0.0, sum = 0.0;
    size_t clipped = 0;
    for (T s : samples) {
        const double v = std::fabs(static_cast<double>(s)) / full_scale;
        peak = std::max(peak, v);
        sum += v * v;
        if (v >= 0.999) clipped++;
    }
    levels.peak_db = to_db(peak);
    levels.rms_db = to_db(std::sqrt(sum / samples.size()));
    levels.clipped_fraction = static_cast<double>(clipped) / samples.size();
    return levels;
}

}  // namespace

AudioLevels measure_levels(std::span<const float> samples) {
    return measure(samples, 1.0);
}

AudioLevels measure_levels(const AudioClip& clip) {
    // Silent clips also come this way and, having no samples, keep the default levels. A streamed
    // clip is read whole into a temporary buffer.
    if (!clip.streamed()) return measure(clip.samples(), 32767.0);
    std::vector<int16_t> samples(clip.frames() * static_cast<size_t>(clip.channels()));
    clip.read(0, samples);
    return measure(std::span<const int16_t>(samples), 32767.0);
}

}  // namespace hw
