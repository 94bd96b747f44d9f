// Feeds arbitrary bytes to the song parser and renders what it accepted. Whatever the text,
// every index must point at something that exists, the song must stay within its length cap
// and the mix must come out finite; the per-input timeout checks the work caps.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/song.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A low rate keeps runs fast; every cap scales with the rate.
    constexpr int kRate = 4000;
    hw::log::set_quiet(true);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const hw::music::Song song = hw::music::parse_song(text, errors);
    for (int p : song.order)
        if (p < 0 || static_cast<size_t>(p) >= song.patterns.size()) std::abort();
    for (const hw::music::Pattern& p : song.patterns)
        for (const hw::music::Note& n : p.notes) {
            if (n.instrument < 0 || static_cast<size_t>(n.instrument) >= song.instruments.size())
                std::abort();
            if (n.step < 0 || n.steps < 1 || n.step + n.steps > p.steps) std::abort();
        }
    const double length = hw::music::song_length(song);
    if (!(length >= 0 && length <= 300)) std::abort();
    const std::vector<float> mix = hw::music::render_song(song, kRate);
    // The song, then the longest tail a note may ring on for.
    if (mix.size() > 2 * static_cast<size_t>((length + 61) * kRate)) std::abort();
    for (float s : mix)
        if (!std::isfinite(s)) std::abort();
    return 0;
}
