#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The sound synthesiser: layers of oscillators or noise, each with a pitch path, an ADSR
// envelope, filters and a little colour (vibrato, tremolo, drive, unison, repeats). Sound
// recipes and the instruments of songs are both made of layers.
namespace hw::synth {

enum class Wave { Sine, Square, Saw, Triangle, Noise };
enum class FilterKind { Lowpass, Highpass, Bandpass };

struct Filter {
    FilterKind kind = FilterKind::Lowpass;
    double from_hz = 1000.0;
    double to_hz = 1000.0;  // the cutoff glides exponentially over the layer's sound
    double q = 0.707;
};

struct Slide {
    double hz;
    double at;  // seconds after the layer starts
};

struct Formants {
    double hz[3];
    double gain[3];
};

struct Layer {
    Wave wave = Wave::Sine;
    double start = 0.0;    // seconds after the sound starts
    double length = -1.0;  // gate time in seconds; below 0: the note's length (0.2 s in a recipe)
    double freq = 440.0;
    bool freq_set = false;  // noise is white unless a rate is given
    std::vector<Slide> slides;
    double attack = 0.002, decay = 0.05, sustain = 1.0, release = 0.05;
    double gain = 1.0;
    double duty = 0.5;
    double vibrato_hz = 0.0, vibrato_semitones = 0.0;
    double tremolo_hz = 0.0, tremolo_depth = 0.0;
    std::vector<Filter> filters;
    bool has_vowel = false;
    Formants vowel_from{}, vowel_to{};
    double drive = 0.0;
    int unison = 1;
    double unison_semitones = 0.0;
    int repeats = 1;
    double repeat_spacing = 0.0, repeat_jitter = 0.0;
};

struct Recipe {
    std::vector<Layer> layers;
    double peak_db = 0.0;  // the finished sound is scaled to this peak when has_peak
    bool has_peak = false;
    uint32_t seed = 1;
};

// Oscillator work of rendering layers, in voice-seconds summed over layers, repeat copies and
// unison voices; render_layers leaves out the copies beyond kMaxVoiceSeconds of it.
inline constexpr double kMaxVoiceSeconds = 300.0;
double layers_work(const std::vector<Layer>& layers, double gate);

// Renders layers into a mono buffer at sample_rate. Every layer frequency is multiplied by
// pitch_scale; layers without a length of their own are held for gate seconds. A sound is cut
// at 60 s, and layers beyond a fixed amount of oscillator work are left out.
std::vector<float> render_layers(const std::vector<Layer>& layers, double pitch_scale, double gate,
                                 int sample_rate, uint32_t seed);

// How long a recipe holds layers that have no length of their own.
inline constexpr double kRecipeGate = 0.2;

// Renders a recipe and applies its peak.
std::vector<float> render_recipe(const Recipe& recipe, int sample_rate);

// The number of samples render_layers gives, without rendering; repeat jitter counts as none,
// so a jittered layer can come out a little longer or shorter.
size_t layers_frames(const std::vector<Layer>& layers, double gate, int sample_rate);

// Scales samples so that the largest magnitude is peak_db dBFS (silence stays silent).
void normalize_peak(std::vector<float>& samples, double peak_db);

// Formant set for a vowel letter (a, e, i, o, u); false for anything else.
bool vowel_formants(char vowel, Formants& out);

// Note name ("A4", "C#5", "Eb3") to Hz; returns false when it is not a note.
bool note_frequency(const std::string& name, double& hz);

}  // namespace hw::synth
