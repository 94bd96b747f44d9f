/*
 * Turns song text into a Song, and a Song into interleaved stereo samples. parse_song reads in one
 * pass and stores names as indices, so an instrument must stand before the patterns that play it,
 * and a pattern before the order that lists it. render_song_pieces walks the order, synthesises
 * each distinct note once, records where its sound falls and mixes those places piece by piece;
 * render_song joins the pieces. song_frames repeats that walk without synthesis, so start times
 * and the note limit must stay the same in both.
 */
#include "engine/audio/song.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "engine/audio/sound_recipe.h"
#include "engine/core/line_reader.h"
#include "engine/core/log.h"

namespace hw::music {
namespace {

constexpr double kMaxSongSeconds = 300.0;
// Whatever the text, rendering a song is bounded: oscillator work over all distinct notes
// (voice-seconds), audio held for them and audio mixed into the song (seconds). The songs
// of the game stay well below a quarter of each.
constexpr double kMaxSynthVoiceSeconds = 1200.0;
// Counted in mono samples, one per frame: at 48000 Hz this is 28.8 million floats, about 115 MB.
constexpr double kMaxHeldSeconds = 600.0;
constexpr double kMaxMixedSeconds = 3000.0;
// A note played becomes a Placement that mix_piece visits for every piece, so even very short
// notes need a limit on their number.
constexpr size_t kMaxNotesPlayed = 50000;
constexpr std::string_view kKeywords[] = {"tempo",  "steps", "peak",    "seed",
                                          "order",  "layer", "pattern", "instrument",
                                          "volume", "pan",   "base"};

bool is_keyword(std::string_view word) {
    return std::find(std::begin(kKeywords), std::end(kKeywords), word) != std::end(kKeywords);
}

// Gives the first match or -1. parse_song refuses duplicate names within a list, so there is no
// second one.
int find_by_name(const auto& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); i++) {
        if (items[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// One pattern line: instrument name then step tokens. A bad line adds no notes at all.
bool parse_voice(Pattern& pattern, int instrument, const std::vector<std::string_view>& tokens,
                 std::string& error) {
    // Lets a bad token drop this line's notes while those of earlier voices stay. pattern.steps is
    // raised after the loop, so a bad line does not lengthen the pattern either.
    const size_t notes_before = pattern.notes.size();
    std::vector<size_t> sounding;  // notes of this line that a '-' extends
    int step = 0;
    for (std::string_view token : tokens) {
        if (token == "|") continue;
        if (token == "-") {
            // After a rest or at the start of the line sounding is empty, and '-' passes as a
            // silent step. For "C4+E4 - ." both notes end with steps = 2 and the voice is 3 steps
            // long.
            for (size_t i : sounding) pattern.notes[i].steps++;
        } else if (token == ".") {
            sounding.clear();
        } else if (token == "x" || token == "X" || token == "o") {
            sounding = {pattern.notes.size()};
            const float velocity = token == "X" ? 1.0f : token == "x" ? 0.8f : 0.45f;
            pattern.notes.push_back(Note{instrument, 0.0, step, 1, velocity});
        } else {
            sounding.clear();
            while (!token.empty()) {
                const size_t plus = token.find('+');
                double hz = 0.0;
                // parse_frequency also accepts plain numbers, so a part starting with a digit is
                // refused: 440 is valid for base but is no note token.
                if (!synth::parse_frequency(token.substr(0, plus), hz) ||
                    std::isdigit(static_cast<unsigned char>(token[0]))) {
                    error = "not a note or step token: " + std::string(token.substr(0, plus));
                    pattern.notes.resize(notes_before);
                    return false;
                }
                sounding.push_back(pattern.notes.size());
                pattern.notes.push_back(Note{instrument, hz, step, 1, 0.8f});
                token =
                    plus == std::string_view::npos ? std::string_view() : token.substr(plus + 1);
            }
        }
        step++;
    }
    // The longest voice sets the length: voices of 16 and 12 steps make a pattern of 16.
    pattern.steps = std::max(pattern.steps, step);
    return true;
}

// Appends to song.order, so several order lines add up.
bool parse_order(Song& song, const std::vector<std::string_view>& args, std::string& error) {
    for (std::string_view item : args) {
        int times = 1;
        const size_t star = item.find('*');
        if (star != std::string_view::npos) {
            double n = 0.0;
            // The range test must precede the cast to int, which is undefined for a huge value.
            // verse*2 appends the index of verse twice.
            if (!synth::parse_number(item.substr(star + 1), n) || n < 1 || n > 64) {
                error = "bad repeat count in " + std::string(item);
                return false;
            }
            times = static_cast<int>(n);
            item = item.substr(0, star);
        }
        const int index = find_by_name(song.patterns, item);
        if (index < 0) {
            error = "unknown pattern " + std::string(item);
            return false;
        }
        for (int i = 0; i < times; i++) song.order.push_back(index);
    }
    return true;
}

// Decides what a key that is not a top-level one means: a setting of the last instrument, a voice
// of the last pattern, or an error at Top.
enum class Block { Top, Instrument, Pattern };

}  // namespace

Song parse_song(std::string_view text, std::vector<std::string>& errors) {
    Song song;
    Block block = Block::Top;
    LineReader lines(text);
    while (auto line = lines.next()) {
        const auto words = synth::split_words(*line);
        if (words.empty()) continue;
        const std::string_view key = words[0];
        const std::vector<std::string_view> args(words.begin() + 1, words.end());
        std::string error;
        double v = 0.0;
        const bool one_number = args.size() == 1 && synth::parse_number(args[0], v);

        if (key == "tempo" || key == "steps" || key == "peak" || key == "seed") {
            block = Block::Top;
            if (!one_number) {
                error = std::string(key) + " needs one number";
            } else if (key == "tempo") {
                // Tempo and steps per beat are kept above zero because step_seconds divides by
                // both.
                song.tempo = std::clamp(v, 20.0, 400.0);
            } else if (key == "steps") {
                song.steps_per_beat = static_cast<int>(std::clamp(v, 1.0, 16.0));
            } else if (key == "peak") {
                song.peak_db = std::clamp(v, -60.0, 0.0);
                song.has_peak = true;
            } else {
                song.seed = static_cast<uint32_t>(std::clamp(v, 0.0, 4294967295.0));
            }
        } else if (key == "order") {
            block = Block::Top;
            parse_order(song, args, error);
        } else if (key == "instrument" || key == "pattern") {
            const bool is_instrument = key == "instrument";
            // A voice line starts with an instrument name, and the tests above would take a name
            // such as tempo for a setting. Names are unique per kind, so an instrument and a
            // pattern may share one.
            if (args.size() != 1 || is_keyword(args[0])) {
                error = std::string(key) + " needs one name that is not a keyword";
            } else if (is_instrument ? find_by_name(song.instruments, args[0]) >= 0
                                     : find_by_name(song.patterns, args[0]) >= 0) {
                error = "duplicate name " + std::string(args[0]);
            } else if (is_instrument) {
                song.instruments.push_back(Instrument{std::string(args[0]), {}, 1.0, 0.0, 440.0});
                block = Block::Instrument;
            } else {
                song.patterns.push_back(Pattern{std::string(args[0]), 0, {}});
                block = Block::Pattern;
            }
            // After a bad header the lines below it are reported as unexpected instead of changing
            // the previous instrument or pattern.
            if (!error.empty()) block = Block::Top;
        } else if (block == Block::Instrument) {
            Instrument& inst = song.instruments.back();
            if (key == "layer") {
                synth::Layer layer;
                if (args.size() == 1 && synth::parse_wave(args[0], layer.wave)) {
                    // The base pitch is copied here, which is why base is refused once a layer
                    // exists: this layer would keep the old pitch.
                    layer.freq = inst.base_hz;
                    inst.layers.push_back(layer);
                } else {
                    error = "layer needs one wave: sine square saw triangle noise";
                }
            } else if (key == "volume" && one_number) {
                inst.volume = std::clamp(v, 0.0, 4.0);
            } else if (key == "pan" && one_number) {
                inst.pan = std::clamp(v, -1.0, 1.0);
            } else if (key == "base" && args.size() == 1 && inst.layers.empty() &&
                       synth::parse_frequency(args[0], inst.base_hz)) {
            } else if (key == "volume" || key == "pan" || key == "base") {
                error = "bad " + std::string(key) + " (base comes before the layers)";
            } else if (inst.layers.empty()) {
                error = "setting before the instrument's first layer: " + std::string(key);
            } else {
                synth::apply_layer_setting(inst.layers.back(), key, args, error);
            }
        } else if (block == Block::Pattern) {
            const int instrument = find_by_name(song.instruments, key);
            if (instrument < 0) {
                error = "unknown instrument " + std::string(key);
            } else {
                parse_voice(song.patterns.back(), instrument, args, error);
            }
        } else {
            error = "unexpected " + std::string(key);
        }
        if (!error.empty())
            errors.push_back("line " + std::to_string(lines.number()) + ": " + error);
    }
    // Keep the song within a sane length whatever the text asks for.
    const double step_seconds = 60.0 / song.tempo / song.steps_per_beat;
    // Cuts before the pattern that would pass the limit. At tempo 120 and 4 steps per beat a
    // 16-step pattern lasts 2 s, so 150 of them make exactly 300 s and stay, and a 151st is
    // dropped with all after it.
    double total = 0.0;
    for (size_t i = 0; i < song.order.size(); i++) {
        total += song.patterns[song.order[i]].steps * step_seconds;
        if (total > kMaxSongSeconds) {
            errors.push_back("song longer than 300 s, cut");
            song.order.resize(i);
            break;
        }
    }
    return song;
}

// Sums whole steps and converts once, so no rounding piles up. 32 steps at tempo 120 and 4 steps
// per beat give 32 * 60 / 120 / 4 = 4 s.
double song_length(const Song& song) {
    long steps = 0;
    for (int p : song.order) steps += song.patterns[p].steps;
    return steps * 60.0 / song.tempo / song.steps_per_beat;
}

size_t song_frames(const Song& song, int sample_rate) {
    const double step_seconds = 60.0 / song.tempo / song.steps_per_beat;
    auto frames = static_cast<size_t>(song_length(song) * sample_rate);
    // Keyed by instrument and length alone, since layers_frames is given no pitch: notes that
    // differ only in pitch share an entry.
    std::map<std::pair<int, int>, size_t> note_frames;
    long step_offset = 0;
    size_t played = 0;
    for (int p : song.order) {
        const Pattern& pattern = song.patterns[p];
        played += pattern.notes.size();
        if (played > kMaxNotesPlayed) break;
        for (const Note& note : pattern.notes) {
            auto [it, fresh] = note_frames.try_emplace({note.instrument, note.steps}, 0);
            if (fresh) {
                it->second = synth::layers_frames(song.instruments[note.instrument].layers,
                                                  note.steps * step_seconds, sample_rate);
            }
            // Rounded from the step count since the song's start, not summed from rounded steps.
            // At tempo 140 and 4 steps per beat a step is 5142.86 frames at 48000 Hz: step 7 falls
            // on 36000, where seven rounded steps would give 36001.
            const auto start = static_cast<size_t>(
                std::llround((step_offset + note.step) * step_seconds * sample_rate));
            if (it->second > 0) frames = std::max(frames, start + it->second);
        }
        step_offset += pattern.steps;
    }
    return frames;
}

// Works in three stages: synthesise and place the notes, find the peak if the song sets one, then
// mix and hand out the pieces. The bounds act in the first stage, so both mixes see the same
// placements.
void render_song_pieces(
    const Song& song, int sample_rate, size_t piece_frames,
    const std::function<void(std::span<const float> piece, size_t total_samples)>& piece) {
    const double step_seconds = 60.0 / song.tempo / song.steps_per_beat;
    // A note left out for the bounds below is cached as nullopt.
    std::map<std::tuple<int, double, int>, std::optional<std::vector<float>>> cache;
    // Where each note played is mixed in, in the order of the song.
    struct Placement {
        // Points into cache. A std::map does not move its nodes on insertion and the stored sounds
        // are not changed later, so the pointer holds until the function returns.
        const std::vector<float>* sound;
        size_t start;
        float left, right;
    };
    std::vector<Placement> placements;
    // Starts at the length of the whole order, so notes cut or left out below become silence, not
    // a shorter song.
    auto frames = static_cast<size_t>(song_length(song) * sample_rate);
    double synth_work = 0.0;
    const auto max_held = static_cast<size_t>(kMaxHeldSeconds * sample_rate);
    const auto max_mixed = static_cast<size_t>(kMaxMixedSeconds * sample_rate);
    size_t held = 0, mixed = 0, left_out = 0, played = 0;
    long step_offset = 0;
    for (int p : song.order) {
        const Pattern& pattern = song.patterns[p];
        played += pattern.notes.size();
        // Tested before the pattern is placed, so a pattern that passes the limit is dropped
        // whole.
        if (played > kMaxNotesPlayed) {
            log::warning("Song has too many notes; cut after " + std::to_string(step_offset) +
                         " steps");
            break;
        }
        for (const Note& note : pattern.notes) {
            const Instrument& inst = song.instruments[note.instrument];
            auto key = std::make_tuple(note.instrument, note.hz, note.steps);
            auto it = cache.find(key);
            if (it == cache.end()) {
                const double gate = note.steps * step_seconds;
                const double work =
                    std::min(synth::layers_work(inst.layers, gate), synth::kMaxVoiceSeconds);
                std::optional<std::vector<float>> sound;
                if (synth_work + work <= kMaxSynthVoiceSeconds) {
                    synth_work += work;
                    // A note of 880 Hz on a base of 440 gives 2; a hit gives 1 and plays the
                    // layers as written.
                    const double scale = note.hz > 0.0 ? note.hz / inst.base_hz : 1.0;
                    // Gives distinct notes different seeds while the same song renders the same
                    // again: with seed 1 the first gets 7919 and the next new one 7920.
                    const auto seed = song.seed * 7919u + static_cast<uint32_t>(cache.size());
                    sound = synth::render_layers(inst.layers, scale, gate, sample_rate, seed);
                    // A sound that does not fit is freed, but its work stays counted. The empty
                    // entry keeps it from being synthesised again when it recurs.
                    if (held + sound->size() > max_held)
                        sound.reset();
                    else
                        held += sound->size();
                }
                it = cache.emplace(key, std::move(sound)).first;
            }
            if (!it->second || mixed + it->second->size() > max_mixed) {
                left_out++;
                continue;
            }
            const std::vector<float>& sound = *it->second;
            mixed += sound.size();
            const auto start = static_cast<size_t>(
                std::llround((step_offset + note.step) * step_seconds * sample_rate));
            frames = std::max(frames, start + sound.size());
            const double level = note.velocity * inst.volume;
            // Pan lowers the far side and leaves the near one at full level. An x (0.8) at volume
            // 0.7 has level 0.56; pan -0.3 makes that 0.56 left and 0.392 right.
            placements.push_back({&sound, start,
                                  static_cast<float>(level * std::min(1.0, 1.0 - inst.pan)),
                                  static_cast<float>(level * std::min(1.0, 1.0 + inst.pan))});
        }
        step_offset += pattern.steps;
    }
    if (left_out > 0)
        log::warning("Song too heavy to render in full: " + std::to_string(left_out) +
                     " note(s) left out");

    // Each piece adds the notes in the song's order, so every sample is the same sum as when
    // the whole song is mixed at once.
    piece_frames = std::max<size_t>(piece_frames, 1);
    // piece_frames is at least 1 by now, or the loops below would not advance. A song of 0 frames
    // gets an empty buffer and no call of piece.
    std::vector<float> mix(2 * std::min(piece_frames, frames));
    // Fills the front of the shared buffer, cleared first because it still holds the piece before.
    // A note is added where it overlaps: for frames 1000 to 1500 a note at 1200 with 1000 frames
    // adds its first 300. Without overlap the inner loop does not run.
    auto mix_piece = [&](size_t first, size_t count) {
        std::fill_n(mix.begin(), 2 * count, 0.0f);
        for (const Placement& p : placements) {
            const size_t from = std::max(first, p.start);
            const size_t to = std::min(first + count, p.start + p.sound->size());
            for (size_t f = from; f < to; f++) {
                const float s = (*p.sound)[f - p.start];
                mix[2 * (f - first)] += s * p.left;
                mix[2 * (f - first) + 1] += s * p.right;
            }
        }
    };
    // Normalising to the peak needs the whole mix's peak first: the song is mixed twice.
    float scale = 1.0f;
    bool scaled = false;
    if (song.has_peak) {
        float peak = 0.0f;
        for (size_t first = 0; first < frames; first += piece_frames) {
            const size_t count = std::min(piece_frames, frames - first);
            mix_piece(first, count);
            for (size_t i = 0; i < 2 * count; i++) peak = std::max(peak, std::fabs(mix[i]));
        }
        // A silent mix is left alone, as dividing by a peak near zero would blow up the scale.
        if (peak >= 1e-9f) {
            // A peak of -20 dB is an amplitude of 0.1, so a mix that reaches 2.0 is scaled by
            // 0.05. A quiet mix is raised the same way.
            scale = static_cast<float>(std::pow(10.0, song.peak_db / 20.0) / peak);
            scaled = true;
        }
    }
    for (size_t first = 0; first < frames; first += piece_frames) {
        const size_t count = std::min(piece_frames, frames - first);
        mix_piece(first, count);
        if (scaled)
            for (size_t i = 0; i < 2 * count; i++) mix[i] *= scale;
        // The span points into mix, which the next piece overwrites, so a receiver must copy what
        // it keeps. The total is in samples, two per frame.
        piece(std::span<const float>(mix.data(), 2 * count), 2 * frames);
    }
}

// Collects pieces of one second. The first call reserves room for the whole song, so later inserts
// do not reallocate.
std::vector<float> render_song(const Song& song, int sample_rate) {
    std::vector<float> out;
    render_song_pieces(song, sample_rate, static_cast<size_t>(sample_rate),
                       [&out](std::span<const float> piece, size_t total_samples) {
                           out.reserve(total_samples);
                           out.insert(out.end(), piece.begin(), piece.end());
                       });
    return out;
}

}  // namespace hw::music
