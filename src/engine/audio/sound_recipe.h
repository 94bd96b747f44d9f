#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/synth.h"

// The sound recipe text format (".sfx" files), one setting per line; a word starting
// with '#' starts a comment:
//
//   peak -1              normalise the finished sound to this peak (dBFS)
//   seed 7               noise seed
//   layer saw            a new layer: sine | square | saw | triangle | noise
//     at 0.05            start, seconds after the sound starts
//     length 0.3         gate time; the release follows it
//     freq 220           Hz or a note name (A4, C#5, Eb3); for noise a sample-and-hold rate
//     slide 440 0.1      glide to 440 Hz, reached 0.1 s after the layer starts (chainable)
//     adsr 0.005 0.08 0.5 0.1   attack, decay, sustain level, release
//     gain 0.8
//     duty 0.25          square wave duty cycle
//     vibrato 6 0.3      rate (Hz), depth (semitones)
//     tremolo 8 1        rate (Hz), depth (0..1)
//     lowpass 2000 300   also highpass, bandpass; an optional second cutoff sweeps to it
//     q 2                resonance of the filter above
//     vowel a o          voice formants, gliding from the first vowel to the second
//     drive 2            soft clipping
//     unison 3 0.2       voices, spread in semitones
//     repeat 8 0.1 0.03  copies, spacing (s), random timing jitter (s) and level
namespace hw::synth {

// Parses a recipe; each bad line is skipped with a message "line N: ..." in errors.
Recipe parse_recipe(std::string_view text, std::vector<std::string>& errors);

// Shared with the song format.
std::vector<std::string_view> split_words(std::string_view line);
bool parse_number(std::string_view word, double& value);
bool parse_frequency(std::string_view word, double& hz);
bool parse_wave(std::string_view word, Wave& wave);
// Applies one layer setting; false with a reason when the key is unknown or the values bad.
bool apply_layer_setting(Layer& layer, std::string_view key,
                         const std::vector<std::string_view>& args, std::string& error);

}  // namespace hw::synth
