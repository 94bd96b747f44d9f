/*
 * Turns the text of a sound recipe into a list of layers, and supplies the word, number and
 * setting parsers that the song parser shares. parse_recipe splits a line into words, handles
 * layer, peak and seed itself and passes other keys to apply_layer_setting, which changes the last
 * layer added. Many out-of-range values are clamped, while unreadable ones and excess counts are
 * refused. A refused setting returns false with a message, to which the caller adds the line
 * number before it goes on.
 */
#include "engine/audio/sound_recipe.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/line_reader.h"

namespace hw::synth {
namespace {

// Limits keep a damaged or hostile recipe from asking for minutes of audio.
constexpr double kMaxSeconds = 30.0;
// Filters and slides cost work on every sample that the oscillator work cap does not count.
constexpr size_t kMaxFilters = 4;
constexpr size_t kMaxSlides = 16;

// out needs room for max_count values. Values not given are left alone, so callers preset the
// array: repeat 4 0.2 leaves v[2], the jitter, at 0.
bool numbers(const std::vector<std::string_view>& args, size_t min_count, size_t max_count,
             double* out, std::string& error) {
    if (args.size() < min_count || args.size() > max_count) {
        error = "wrong number of values";
        return false;
    }
    for (size_t i = 0; i < args.size(); i++) {
        if (!parse_number(args[i], out[i])) {
            error = "not a number: " + std::string(args[i]);
            return false;
        }
    }
    return true;
}

double clamp_seconds(double s) {
    return std::clamp(s, 0.0, kMaxSeconds);
}
// The floor of 1 Hz matters to parse_frequency's callers: a song's base given as a number must not
// become 0, since the renderer divides by it.
double clamp_hz(double hz) {
    return std::clamp(hz, 1.0, 20000.0);
}

// One value gives a fixed cutoff: lowpass 800 stores 800 as both ends. Two, as in lowpass 200
// 4000, store the start and the end.
bool filter_setting(Layer& layer, FilterKind kind, const std::vector<std::string_view>& args,
                    std::string& error) {
    double v[2] = {0, 0};
    if (!numbers(args, 1, 2, v, error)) return false;
    if (layer.filters.size() >= kMaxFilters) {
        error = "a layer has at most " + std::to_string(kMaxFilters) + " filters";
        return false;
    }
    Filter f;
    f.kind = kind;
    f.from_hz = clamp_hz(v[0]);
    f.to_hz = args.size() == 2 ? clamp_hz(v[1]) : f.from_hz;
    layer.filters.push_back(f);
    return true;
}

}  // namespace

// The words are views into line, so the text behind it must outlive them. "bass C#4 # lead" gives
// bass and C#4; a blank or comment line gives none.
std::vector<std::string_view> split_words(std::string_view line) {
    // A comment starts at a '#' that begins a word, so sharps (C#4) stay notes.
    for (size_t i = 0; i < line.size(); i++) {
        // The cast to unsigned char is needed: isspace is undefined for most negative values,
        // which bytes above 127 have where char is signed.
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            line = line.substr(0, i);
            break;
        }
    }
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) i++;
        size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) j++;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// from_chars ignores the locale but takes no leading '+', so that is removed first. The whole word
// must be used up, which refuses 12ms. The inf and nan that from_chars reads are refused too, so
// the clamps elsewhere get finite values. value changes on success alone.
bool parse_number(std::string_view word, double& value) {
    if (!word.empty() && word[0] == '+') word.remove_prefix(1);
    double v = 0.0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// Tries a note name first. A number is clamped, so 30000 gives 20000.
bool parse_frequency(std::string_view word, double& hz) {
    if (note_frequency(std::string(word), hz)) return true;
    if (!parse_number(word, hz)) return false;
    hz = clamp_hz(hz);
    return true;
}

bool parse_wave(std::string_view word, Wave& wave) {
    static constexpr std::pair<std::string_view, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                                   {"square", Wave::Square},
                                                                   {"saw", Wave::Saw},
                                                                   {"triangle", Wave::Triangle},
                                                                   {"noise", Wave::Noise}};
    for (auto [name, w] : kWaves) {
        if (word == name) {
            wave = w;
            return true;
        }
    }
    return false;
}

// Returns false with error filled when the line is to be reported. Counts are clamped before the
// cast to int, as converting a double outside int's range is undefined.
bool apply_layer_setting(Layer& layer, std::string_view key,
                         const std::vector<std::string_view>& args, std::string& error) {
    double v[4] = {0, 0, 0, 0};
    if (key == "at" || key == "length") {
        if (!numbers(args, 1, 1, v, error)) return false;
        (key == "at" ? layer.start : layer.length) = clamp_seconds(v[0]);
        if (v[0] > kMaxSeconds) {
            // Kept at the cap, and said, so that a typo does not make a silent half-minute.
            error = std::string(key) + " " + std::string(args[0]) + " s cut to " +
                    std::to_string(static_cast<int>(kMaxSeconds)) + " s";
            // The value has been stored by now; false just makes the caller report it. "at 45"
            // stores 30.
            return false;
        }
    } else if (key == "freq") {
        if (args.size() != 1 || !parse_frequency(args[0], layer.freq)) {
            error = "freq needs one frequency or note";
            return false;
        }
        // Tells a written freq from a filled-in one: parse_song also sets layer.freq, from the
        // instrument's base, but leaves this flag alone.
        layer.freq_set = true;
    } else if (key == "slide") {
        Slide s{};
        if (args.size() != 2 || !parse_frequency(args[0], s.hz) || !parse_number(args[1], s.at)) {
            error = "slide needs a frequency and a time";
            return false;
        }
        // Clamped before the order test, so slides at 35 and then 32 both count as 30 and pass.
        // Equal times are allowed.
        s.at = clamp_seconds(s.at);
        if (layer.slides.size() >= kMaxSlides) {
            error = "a layer has at most " + std::to_string(kMaxSlides) + " slides";
            return false;
        }
        if (!layer.slides.empty() && s.at < layer.slides.back().at) {
            error = "slides must come in time order";
            return false;
        }
        layer.slides.push_back(s);
    } else if (key == "adsr") {
        if (!numbers(args, 4, 4, v, error)) return false;
        layer.attack = clamp_seconds(v[0]);
        layer.decay = clamp_seconds(v[1]);
        layer.sustain = std::clamp(v[2], 0.0, 1.0);
        layer.release = std::clamp(v[3], 0.0, 10.0);
    } else if (key == "gain") {
        if (!numbers(args, 1, 1, v, error)) return false;
        layer.gain = std::clamp(v[0], 0.0, 16.0);
    } else if (key == "duty") {
        if (!numbers(args, 1, 1, v, error)) return false;
        // At 0 or 1 a pulse wave would stay at one level and make no tone.
        layer.duty = std::clamp(v[0], 0.01, 0.99);
    } else if (key == "vibrato" || key == "tremolo") {
        if (!numbers(args, 2, 2, v, error)) return false;
        if (key == "vibrato") {
            layer.vibrato_hz = std::clamp(v[0], 0.0, 100.0);
            layer.vibrato_semitones = std::clamp(v[1], 0.0, 24.0);
        } else {
            layer.tremolo_hz = std::clamp(v[0], 0.0, 100.0);
            layer.tremolo_depth = std::clamp(v[1], 0.0, 1.0);
        }
    } else if (key == "lowpass") {
        return filter_setting(layer, FilterKind::Lowpass, args, error);
    } else if (key == "highpass") {
        return filter_setting(layer, FilterKind::Highpass, args, error);
    } else if (key == "bandpass") {
        return filter_setting(layer, FilterKind::Bandpass, args, error);
    } else if (key == "q") {
        if (!numbers(args, 1, 1, v, error)) return false;
        if (layer.filters.empty()) {
            error = "q needs a filter before it";
            return false;
        }
        // Belongs to the latest filter: after lowpass 800, q 4, highpass 200 the highpass still
        // has its default q.
        layer.filters.back().q = std::clamp(v[0], 0.1, 30.0);
    } else if (key == "vowel") {
        if (args.empty() || args.size() > 2 || args[0].size() != 1 ||
            !vowel_formants(args[0][0], layer.vowel_from)) {
            error = "vowel needs one or two of a e i o u";
            return false;
        }
        // A single vowel is the same at both ends; a second one replaces the end.
        layer.vowel_to = layer.vowel_from;
        if (args.size() == 2 &&
            (args[1].size() != 1 || !vowel_formants(args[1][0], layer.vowel_to))) {
            error = "vowel needs one or two of a e i o u";
            return false;
        }
        // Set after both letters are accepted, so a bad line does not switch the vowel on.
        layer.has_vowel = true;
    } else if (key == "drive") {
        if (!numbers(args, 1, 1, v, error)) return false;
        layer.drive = std::clamp(v[0], 0.0, 50.0);
    } else if (key == "unison") {
        if (!numbers(args, 2, 2, v, error)) return false;
        layer.unison = static_cast<int>(std::clamp(v[0], 1.0, 8.0));
        layer.unison_semitones = std::clamp(v[1], 0.0, 12.0);
    } else if (key == "repeat") {
        if (!numbers(args, 2, 3, v, error)) return false;
        layer.repeats = static_cast<int>(std::clamp(v[0], 1.0, 200.0));
        layer.repeat_spacing = std::clamp(v[1], 0.0, 10.0);
        layer.repeat_jitter = std::clamp(v[2], 0.0, 1.0);
    } else {
        error = "unknown setting " + std::string(key);
        return false;
    }
    return true;
}

// An accepted line ends in continue, so whatever reaches the bottom of the loop is an error to
// report. A bad line does not stop the parse.
Recipe parse_recipe(std::string_view text, std::vector<std::string>& errors) {
    Recipe recipe;
    LineReader lines(text);
    while (auto line = lines.next()) {
        auto words = split_words(*line);
        if (words.empty()) continue;
        const std::string_view key = words[0];
        const std::vector<std::string_view> args(words.begin() + 1, words.end());
        std::string error;
        double v = 0.0;
        if (key == "layer") {
            Layer layer;
            if (args.size() == 1 && parse_wave(args[0], layer.wave)) {
                recipe.layers.push_back(layer);
                continue;
            }
            error = "layer needs one wave: sine square saw triangle noise";
        } else if (key == "peak") {
            // peak and seed belong to the whole recipe and may stand between a layer's settings
            // without ending that layer.
            if (args.size() == 1 && parse_number(args[0], v)) {
                recipe.peak_db = std::clamp(v, -60.0, 0.0);
                recipe.has_peak = true;
                continue;
            }
            error = "peak needs a level in dB";
        } else if (key == "seed") {
            // The bounds make the cast fit 32 bits. A number outside them is refused here, where
            // parse_song clamps it.
            if (args.size() == 1 && parse_number(args[0], v) && v >= 0 && v < 4294967296.0) {
                recipe.seed = static_cast<uint32_t>(v);
                continue;
            }
            error = "seed needs a whole number";
        } else if (recipe.layers.empty()) {
            // This test must stay before the call below, since back() needs a layer.
            error = "setting before the first layer: " + std::string(key);
        } else if (apply_layer_setting(recipe.layers.back(), key, args, error)) {
            continue;
        }
        errors.push_back("line " + std::to_string(lines.number()) + ": " + error);
    }
    return recipe;
}

}  // namespace hw::synth
