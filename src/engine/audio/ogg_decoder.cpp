#include "engine/audio/ogg_decoder.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "engine/core/log.h"

// libstb ships the compiled decoder; only the declarations are wanted here.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace hw {

std::shared_ptr<const AudioClip> decode_ogg(std::span<const unsigned char> bytes,
                                            const std::string& name) {
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        log::warning("audio: " + name + " is too large to decode");
        return nullptr;
    }
    int channels = 0, rate = 0;
    short* output = nullptr;
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()),
                                                &channels, &rate, &output);
    std::unique_ptr<short, decltype(&std::free)> owned(output, &std::free);
    if (frames <= 0 || !output || rate <= 0 || channels < 1) {
        log::warning("audio: " + name + " is not a readable Ogg Vorbis file");
        return nullptr;
    }
    // Keep at most two channels: the first two of a surround file.
    const int kept = channels >= 2 ? 2 : 1;
    std::vector<int16_t> samples(static_cast<size_t>(frames) * kept);
    for (size_t f = 0; f < static_cast<size_t>(frames); f++) {
        for (int c = 0; c < kept; c++) samples[f * kept + c] = output[f * channels + c];
    }
    return std::make_shared<const AudioClip>(name, rate, kept, std::move(samples));
}

}  // namespace hw
