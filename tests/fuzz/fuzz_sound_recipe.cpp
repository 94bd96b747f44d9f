// Feeds arbitrary bytes to the sound recipe parser and renders what it accepted. Whatever the
// text, the sound must stay within the synthesiser's length cap and come out finite; the
// per-input timeout of the fuzzer run checks that the work cap holds too.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_recipe.h"
#include "engine/audio/synth.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A low rate keeps runs fast; every cap scales with the rate, so a blow-up here is one at
    // the game's rate too.
    constexpr int kRate = 8000;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const hw::synth::Recipe recipe = hw::synth::parse_recipe(text, errors);
    if (errors.size() > size) std::abort();
    for (const hw::synth::Layer& l : recipe.layers) {
        if (!(l.start >= 0 && l.start <= 30) || !(l.length <= 30) || !(l.release >= 0))
            std::abort();
        if (l.unison < 1 || l.unison > 8 || l.repeats < 1 || l.repeats > 200) std::abort();
        if (!(l.freq >= 1 && l.freq <= 20000)) std::abort();
    }
    const std::vector<float> sound = hw::synth::render_recipe(recipe, kRate);
    if (sound.size() > 60 * kRate) std::abort();
    for (float s : sound)
        if (!std::isfinite(s)) std::abort();
    return 0;
}
