#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/synth.h"

// Note-pattern music (".song" files), rendered to stereo PCM when loaded. A word
// starting with '#' starts a comment.
//
//   tempo 140            beats per minute
//   steps 4              steps per beat (4: one step is a sixteenth note)
//   peak -1              normalise the finished song to this peak (dBFS)
//   seed 3               noise seed
//
//   instrument bass      an instrument is a sound recipe played at each note's pitch
//     volume 0.7         level of the instrument in the mix
//     pan -0.3           -1 left .. 1 right
//     base A4            the pitch its layers are written at (default A4); hits play it as written
//     layer saw          then layers exactly as in a sound recipe; a layer without a length
//       adsr ...         is held for the note's length
//
//   pattern verse        a pattern: one line per voice, an instrument name then one token per step
//     bass  A2 - . A2 | C3 - E3 .
//     kick  x . . . | X . o .
//
//   order intro verse*2 chorus verse   the song: patterns in order, *N repeats
//
// Step tokens: a note (C4, F#3, Bb2) or chord (C4+E4+G4); x a hit at the instrument's own pitch
// (X accented, o soft); '-' holds the previous note one more step; '.' is a rest; '|' is only a
// bar line for the reader.
namespace hw::music {

struct Instrument {
    std::string name;
    std::vector<synth::Layer> layers;
    double volume = 1.0;
    double pan = 0.0;
    double base_hz = 440.0;
};

struct Note {
    int instrument = 0;
    double hz = 0.0;  // 0: a hit at the instrument's own pitch
    int step = 0;
    int steps = 1;
    float velocity = 0.8f;
};

struct Pattern {
    std::string name;
    int steps = 0;
    std::vector<Note> notes;
};

struct Song {
    double tempo = 120.0;
    int steps_per_beat = 4;
    double peak_db = 0.0;
    bool has_peak = false;
    uint32_t seed = 1;
    std::vector<Instrument> instruments;
    std::vector<Pattern> patterns;
    std::vector<int> order;  // indices into patterns
};

// Parses a song; each bad line is skipped with a message "line N: ..." in errors.
Song parse_song(std::string_view text, std::vector<std::string>& errors);

// Seconds from the first step to the end of the last pattern (release tails ring on after).
double song_length(const Song& song);

// The stereo frames render_song gives for a song within its bounds, without rendering
// (see synth::layers_frames).
size_t song_frames(const Song& song, int sample_rate);

// Interleaved stereo. Each distinct note is synthesised once and mixed wherever it recurs.
std::vector<float> render_song(const Song& song, int sample_rate);

// The same samples a piece at a time: `piece` gets consecutive pieces of at most piece_frames
// frames, each with the count of samples of the whole song. Only the distinct notes are held,
// never the whole song; a song with a peak is mixed twice (once to find the peak).
void render_song_pieces(
    const Song& song, int sample_rate, size_t piece_frames,
    const std::function<void(std::span<const float> piece, size_t total_samples)>& piece);

}  // namespace hw::music
