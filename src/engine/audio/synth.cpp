/*
 * Turns lists of layers into mono float samples, or measures their length without rendering.
 * render_layers walks the layers and their repeat copies, places each copy at a frame offset and
 * has render_copy add it to a shared buffer. Within a copy the signal runs from the oscillators
 * through filters, vowel formants, envelope, tremolo and drive to the gain. One Rng serves the
 * whole call, so an extra draw changes the random values after it. render_layers and layers_frames
 * must keep counting work and frames alike.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hw::synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Small deterministic generator so that noise is the same on every run and machine.
struct Rng {
    uint32_t state;
    // Xorshift maps zero to zero forever, so a zero seed is swapped for a nonzero constant.
    explicit Rng(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double unit() { return static_cast<double>(next() >> 8) / 16777216.0; }  // [0, 1)
    double signed_unit() { return unit() * 2.0 - 1.0; }
};

// A second-order filter whose set replaces only the coefficients. z1 and z2 keep the signal
// history, so a cutoff can move mid-sound without restarting the filter.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;

    void set(FilterKind kind, double hz, double q, int sample_rate) {
        hz = std::clamp(hz, 10.0, sample_rate * 0.45);
        const double w = kTwoPi * hz / sample_rate;
        const double cw = std::cos(w), alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
        const double a0 = 1.0 + alpha;
        switch (kind) {
            case FilterKind::Lowpass:
                b0 = (1.0 - cw) / 2.0, b1 = 1.0 - cw, b2 = (1.0 - cw) / 2.0;
                break;
            case FilterKind::Highpass:
                b0 = (1.0 + cw) / 2.0, b1 = -(1.0 + cw), b2 = (1.0 + cw) / 2.0;
                break;
            case FilterKind::Bandpass:
                b0 = alpha, b1 = 0.0, b2 = -alpha;
                break;
        }
        b0 /= a0, b1 /= a0, b2 /= a0;
        a1 = -2.0 * cw / a0;
        a2 = (1.0 - alpha) / a0;
    }
    double process(double x) {
        const double y = b0 * x + z1;
        // z1 needs the old z2, so these two updates can't swap places.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Correction for a wave's jump at phase 0, spread over one sample (dt) on each side to cut
// aliasing. It rises from 0 to 1 before the wrap and from -1 to 0 after it, so a saw passes
// through 0 there instead of leaping from 1 to -1.
double poly_blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Glides are exponential. From 220 Hz with a slide to 440 at 0.1 s, t = 0.05 gives u = 0.5 and
// about 311 Hz. Frequencies must be above zero for the ratio to work, and slides are read in list
// order, each starting from the previous target.
double frequency_at(const Layer& layer, double t) {
    double prev_t = 0.0, prev_f = layer.freq;
    for (const Slide& s : layer.slides) {
        if (t < s.at) {
            const double span = s.at - prev_t;
            const double u = span > 0.0 ? (t - prev_t) / span : 1.0;
            return prev_f * std::pow(s.hz / prev_f, u);
        }
        prev_t = s.at;
        prev_f = s.hz;
    }
    return prev_f;
}

// The decay falls as a square: with sustain 0.5, halfway through it gives 0.5 + 0.5 * 0.25 =
// 0.625. A zero attack or decay skips its branch, so neither divides by zero.
double envelope_held(const Layer& l, double t) {
    if (t < l.attack) return t / l.attack;
    const double d = t - l.attack;
    if (d < l.decay) {
        const double x = 1.0 - d / l.decay;
        return l.sustain + (1.0 - l.sustain) * x * x;
    }
    return l.sustain;
}

double envelope(const Layer& l, double t, double gate) {
    if (t < gate) return envelope_held(l, t);
    if (l.release <= 0.0) return 0.0;
    const double x = (t - gate) / l.release;
    if (x >= 1.0) return 0.0;
    // Release starts from the level reached at the gate, so a note let go during its attack fades
    // without a jump.
    return envelope_held(l, gate) * (1.0 - x) * (1.0 - x);
}

double oscillator(const Layer& l, double phase, double dt, double& held, Rng& rng,
                  double& noise_phase) {
    switch (l.wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * phase);
        case Wave::Triangle:
            return 2.0 * std::fabs(2.0 * phase - 1.0) - 1.0;
        case Wave::Saw:
            return 2.0 * phase - 1.0 - poly_blep(phase, dt);
        case Wave::Square: {
            double v = phase < l.duty ? 1.0 : -1.0;
            v += poly_blep(phase, dt);
            // The falling edge is at phase = duty, and the shift moves it to 0 for poly_blep. With
            // duty 0.25, phase 0.25 becomes fmod(1.0, 1.0) = 0.
            v -= poly_blep(std::fmod(phase + 1.0 - l.duty, 1.0), dt);
            return v;
        }
        case Wave::Noise:
            if (!l.freq_set) return rng.signed_unit();
            noise_phase += dt;
            if (noise_phase >= 1.0) {
                noise_phase -= std::floor(noise_phase);
                held = rng.signed_unit();
            }
            return held;
    }
    return 0.0;
}

Formants mix(const Formants& a, const Formants& b, double u) {
    Formants f{};
    for (int i = 0; i < 3; i++) {
        f.hz[i] = a.hz[i] + (b.hz[i] - a.hz[i]) * u;
        f.gain[i] = a.gain[i] + (b.gain[i] - a.gain[i]) * u;
    }
    return f;
}

// Bounds on one sound, whatever a damaged recipe asks for.
constexpr double kMaxSoundSeconds = 60.0;

double copy_work(const Layer& l, double gate) {
    const double layer_gate = l.length >= 0.0 ? l.length : gate;
    return (layer_gate + l.release) * std::max(l.unison, 1);
}

size_t copy_frames(const Layer& l, double gate, int sample_rate, size_t offset) {
    const double total = gate + std::max(l.release, 0.0);
    const auto max_frames = static_cast<size_t>(kMaxSoundSeconds * sample_rate);
    // The offset is clamped before the subtraction because size_t would wrap below zero. At 48000
    // Hz a copy starting at 59.9 s gets at most 4800 frames, and one at 60 s or later gets none.
    return std::min(static_cast<size_t>(total * sample_rate),
                    max_frames - std::min(offset, max_frames));
}

void render_copy(const Layer& l, double pitch_scale, double gate, int sample_rate, Rng& rng,
                 double copy_gain, size_t offset, std::vector<float>& out) {
    const double total = gate + std::max(l.release, 0.0);
    const size_t frames = copy_frames(l, gate, sample_rate, offset);
    if (frames == 0) return;
    if (out.size() < offset + frames) out.resize(offset + frames, 0.0f);

    const int voices = std::max(l.unison, 1);
    std::vector<double> phases(voices), detune(voices), held(voices), noise_phase(voices);
    for (int v = 0; v < voices; v++) {
        phases[v] = v == 0 ? 0.0 : rng.unit();
        // For 3 voices and 0.2 semitones the spreads are -0.1, 0 and 0.1. A single voice skips the
        // division, where voices - 1 would be 0.
        const double spread = voices > 1 ? (v / (voices - 1.0) - 0.5) * l.unison_semitones : 0.0;
        detune[v] = std::pow(2.0, spread / 12.0);
        held[v] = rng.signed_unit();
    }
    const double voice_gain = 1.0 / std::sqrt(static_cast<double>(voices));

    std::vector<Biquad> filters(l.filters.size());
    Biquad formant[3];
    Formants vowel{};
    const double drive_norm = l.drive > 0.0 ? 1.0 / std::tanh(l.drive) : 1.0;

    for (size_t i = 0; i < frames; i++) {
        const double t = static_cast<double>(i) / sample_rate;
        // Filter settings move every 32 samples to spare the costly math calls. The pass at i = 0
        // is needed, as a fresh Biquad lets sound through unchanged. u covers gate and release, so
        // a 2000 to 300 Hz sweep is at about 775 Hz halfway.
        if (i % 32 == 0) {
            const double u = std::min(t / total, 1.0);
            for (size_t k = 0; k < filters.size(); k++) {
                const Filter& f = l.filters[k];
                filters[k].set(f.kind, f.from_hz * std::pow(f.to_hz / f.from_hz, u), f.q,
                               sample_rate);
            }
            if (l.has_vowel) {
                vowel = mix(l.vowel_from, l.vowel_to, u);
                for (int k = 0; k < 3; k++) {
                    formant[k].set(FilterKind::Bandpass, vowel.hz[k], vowel.hz[k] / 90.0,
                                   sample_rate);
                }
            }
        }
        double f = frequency_at(l, t) * pitch_scale;
        if (l.vibrato_hz > 0.0) {
            f *= std::pow(2.0, l.vibrato_semitones * std::sin(kTwoPi * l.vibrato_hz * t) / 12.0);
        }
        double x = 0.0;
        for (int v = 0; v < voices; v++) {
            const double dt = std::min(f * detune[v] / sample_rate, 0.5);
            x += oscillator(l, phases[v], dt, held[v], rng, noise_phase[v]);
            phases[v] += dt;
            phases[v] -= std::floor(phases[v]);
        }
        x *= voice_gain;
        for (Biquad& b : filters) x = b.process(x);
        if (l.has_vowel) {
            double y = 0.0;
            for (int k = 0; k < 3; k++) y += formant[k].process(x) * vowel.gain[k];
            x = y * 3.0;
        }
        x *= envelope(l, t, gate);
        if (l.tremolo_hz > 0.0) {
            x *= 1.0 - l.tremolo_depth * (0.5 + 0.5 * std::sin(kTwoPi * l.tremolo_hz * t));
        }
        // Comes after the envelope, so loud parts clip harder than the fading tail.
        if (l.drive > 0.0) x = std::tanh(l.drive * x) * drive_norm;
        out[offset + i] += static_cast<float>(x * l.gain * copy_gain);
    }
}

}  // namespace

double layers_work(const std::vector<Layer>& layers, double gate) {
    double work = 0.0;
    for (const Layer& l : layers) work += copy_work(l, gate) * std::max(l.repeats, 1);
    return work;
}

std::vector<float> render_layers(const std::vector<Layer>& layers, double pitch_scale, double gate,
                                 int sample_rate, uint32_t seed) {
    std::vector<float> out;
    Rng rng(seed);
    double work = 0.0;
    for (const Layer& l : layers) {
        const double layer_gate = l.length >= 0.0 ? l.length : gate;
        for (int c = 0; c < std::max(l.repeats, 1); c++) {
            work += copy_work(l, gate);
            // Ends the whole call, not just this layer, and keeps what has been rendered.
            // layers_frames stops at the same copy.
            if (work > kMaxVoiceSeconds) return out;
            double at = l.start + c * l.repeat_spacing;
            double copy_gain = 1.0;
            if (c > 0 && l.repeat_jitter > 0.0) {
                // The first copy stays on time at full gain. Later ones move by up to
                // repeat_jitter either way and get a gain from 0.7 to 1.
                at += rng.signed_unit() * l.repeat_jitter;
                copy_gain = 0.7 + 0.3 * rng.unit();
            }
            // Jitter can pull a copy before the start, and a negative value can't be converted to
            // size_t, so it is held at 0.
            const auto offset = static_cast<size_t>(std::max(at, 0.0) * sample_rate);
            render_copy(l, pitch_scale, layer_gate, sample_rate, rng, copy_gain, offset, out);
        }
    }
    return out;
}

size_t layers_frames(const std::vector<Layer>& layers, double gate, int sample_rate) {
    size_t end = 0;
    double work = 0.0;
    for (const Layer& l : layers) {
        const double layer_gate = l.length >= 0.0 ? l.length : gate;
        for (int c = 0; c < std::max(l.repeats, 1); c++) {
            work += copy_work(l, gate);
            if (work > kMaxVoiceSeconds) return end;
            const double at = l.start + c * l.repeat_spacing;
            const auto offset = static_cast<size_t>(std::max(at, 0.0) * sample_rate);
            const size_t frames = copy_frames(l, layer_gate, sample_rate, offset);
            // render_copy leaves the buffer alone for a copy of zero frames, so its offset must
            // not count here either.
            if (frames > 0) end = std::max(end, offset + frames);
        }
    }
    return end;
}

std::vector<float> render_recipe(const Recipe& recipe, int sample_rate) {
    auto out = render_layers(recipe.layers, 1.0, kRecipeGate, sample_rate, recipe.seed);
    if (recipe.has_peak) normalize_peak(out, recipe.peak_db);
    return out;
}

void normalize_peak(std::vector<float>& samples, double peak_db) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    // Avoids dividing by a peak of zero. For a peak of 0.5 and peak_db of -1, scale is 0.891 /
    // 0.5, about 1.78.
    if (peak < 1e-9f) return;
    const auto scale = static_cast<float>(std::pow(10.0, peak_db / 20.0) / peak);
    for (float& s : samples) s *= scale;
}

bool vowel_formants(char vowel, Formants& out) {
    // Rough adult formant frequencies and relative levels.
    switch (vowel) {
        case 'a':
            out = {{800, 1150, 2900}, {1.0, 0.50, 0.10}};
            return true;
        case 'e':
            out = {{400, 1600, 2700}, {1.0, 0.35, 0.12}};
            return true;
        case 'i':
            out = {{270, 2300, 3000}, {1.0, 0.20, 0.10}};
            return true;
        case 'o':
            out = {{450, 800, 2830}, {1.0, 0.30, 0.05}};
            return true;
        case 'u':
            out = {{325, 700, 2530}, {1.0, 0.20, 0.03}};
            return true;
        default:
            return false;
    }
}

// Octaves start at C, so kSemitone counts from C though it is indexed from A. Eb3 gives semitone 4
// - 1 = 3, midi 4 * 12 + 3 = 51 and about 155.6 Hz. The octave is one digit with an optional minus
// sign, and hz is untouched on failure.
bool note_frequency(const std::string& name, double& hz) {
    if (name.size() < 2 || name.size() > 4) return false;
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return false;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#')
        semitone++, i++;
    else if (name[i] == 'b')
        semitone--, i++;
    if (i >= name.size()) return false;
    const bool negative = name[i] == '-';
    if (negative) i++;
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return false;
    const int octave = (name[i] - '0') * (negative ? -1 : 1);
    const int midi = (octave + 1) * 12 + semitone;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

}  // namespace hw::synth
