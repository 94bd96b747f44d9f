/*
 * Decodes a whole Ogg Vorbis file from memory into one 16-bit clip with stb_vorbis. The length is
 * checked against the limit twice, as declared and then as decoded, since the declaration may be
 * wrong. Each refusal puts its reason in `problem` and returns null.
 */
#include "engine/audio/ogg_decoder.h"

#include <charconv>
#include <climits>
#include <vector>

// libstb ships the compiled decoder; only the declarations are wanted here.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace hw {
namespace {

// Lets every early return below close the decoder.
struct CloseVorbis {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

std::string seconds_text(double seconds) {
    char text[32];
    // Gives the shortest text, "300" rather than "300.000000", and writes no terminator, hence the
    // end pointer.
    const auto end = std::to_chars(text, text + sizeof text, seconds).ptr;
    return std::string(text, end) + " s";
}

}  // namespace

std::shared_ptr<const AudioClip> decode_ogg(std::span<const unsigned char> bytes,
                                            const std::string& name, std::string& problem,
                                            double max_seconds) {
    // The decoder takes the size as an int, which a larger count would not fit.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        problem = "is too large to decode";
        return nullptr;
    }
    int error = 0;
    std::unique_ptr<stb_vorbis, CloseVorbis> vorbis(
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr));
    const stb_vorbis_info info = vorbis ? stb_vorbis_get_info(vorbis.get()) : stb_vorbis_info{};
    if (!vorbis || info.sample_rate == 0 || info.channels < 1) {
        problem = "is not a readable Ogg Vorbis file";
        return nullptr;
    }
    const int kept = info.channels >= 2 ? 2 : 1;
    const double max_frames = max_seconds * info.sample_rate;
    // The length the last page declares; a damaged file may declare none (0), so the decoded
    // length is checked as well.
    const unsigned declared = stb_vorbis_stream_length_in_samples(vorbis.get());
    // At 44100 Hz, 300 s allow 13,230,000 frames. This comes before the reserve, so an excessive
    // declared length allocates nothing.
    if (declared > max_frames) {
        problem = "lasts longer than " + seconds_text(max_seconds);
        return nullptr;
    }
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(declared) * kept);
    constexpr int kChunkFrames = 4096;
    short chunk[kChunkFrames * 2];
    while (true) {
        // The last argument counts shorts over all channels, but the result counts frames.
        const int frames = stb_vorbis_get_samples_short_interleaved(vorbis.get(), kept, chunk,
                                                                    kChunkFrames * kept);
        if (frames <= 0) break;
        if (static_cast<double>(samples.size() / kept + frames) > max_frames) {
            problem = "lasts longer than " + seconds_text(max_seconds);
            return nullptr;
        }
        samples.insert(samples.end(), chunk, chunk + static_cast<size_t>(frames) * kept);
    }
    // The headers can be readable although no audio follows them.
    if (samples.empty()) {
        problem = "is not a readable Ogg Vorbis file";
        return nullptr;
    }
    return std::make_shared<const AudioClip>(name, static_cast<int>(info.sample_rate), kept,
                                             std::move(samples));
}

}  // namespace hw
