/*
 * Follows sound recipes from text to samples: a recipe is parsed into layers, rendered at 44100
 * Hz, and the result is measured by its length, zero crossings, levels and single samples, so that
 * no exact waveform is pinned down. Recipes that must be good go through parse_ok, while tests of
 * bad or excessive input call parse_recipe themselves and look at the errors it collects. The
 * remaining tests take the smaller parts alone: note names, numbers, and the estimate of how much
 * work the layers cost.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_levels.h"
#include "engine/audio/sound_recipe.h"

namespace hw::synth {
namespace {

constexpr int kRate = 44100;

Recipe parse_ok(std::string_view text) {
    std::vector<std::string> errors;
    Recipe r = parse_recipe(text, errors);
    // Reports a bad recipe but carries on, so the caller still gets whatever could be parsed;
    // front() is read only when there is an error to show.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return r;
}

// Average frequency over [from, to) seconds, from upward zero crossings.
double measured_hz(const std::vector<float>& s, double from, double to) {
    int crossings = 0;
    // Turns seconds into sample indices, so 0.25 s is 11025. The end may lie past the last sample,
    // which is why the loop also checks the size.
    const auto a = static_cast<size_t>(from * kRate), b = static_cast<size_t>(to * kRate);
    for (size_t i = a + 1; i < b && i < s.size(); i++) {
        // Counts one crossing a cycle: a sample of exactly zero belongs to the upper side, so it
        // cannot be counted twice.
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) crossings++;
    }
    // One crossing more or less moves the result by 1 / (to - from): 2.5 Hz over 0.4 s, but 50 Hz
    // over 0.02 s. The tolerances in the tests have to allow for that.
    return crossings / (to - from);
}

TEST(SynthNotes, NamesToFrequencies) {
    struct Case {
        const char* name;
        double hz;
    };
    // The octave belongs to the letter before the sharp or flat is applied, so Cb4 is B3 and not
    // B4. A-1 lies five octaves under A4: 440 / 32 = 13.75.
    for (Case c : {Case{"A4", 440.0}, Case{"A5", 880.0}, Case{"C4", 261.626}, Case{"C#4", 277.183},
                   Case{"Db4", 277.183}, Case{"B3", 246.942}, Case{"Cb4", 246.942},
                   Case{"E2", 82.407}, Case{"A-1", 13.75}}) {
        double hz = 0.0;
        ASSERT_TRUE(note_frequency(c.name, hz)) << c.name;
        EXPECT_NEAR(hz, c.hz, 0.01) << c.name;
    }
    // The letter must be a capital from A to G, the octave must be there, and nothing may follow
    // it.
    for (const char* bad : {"", "H4", "A", "A#", "a4", "A44", "A4x", "440", "x"}) {
        double hz = 0.0;
        EXPECT_FALSE(note_frequency(bad, hz)) << bad;
    }
}

TEST(SynthRender, ToneHasItsPitchLengthAndPeak) {
    const auto s = render_recipe(parse_ok("peak -6\nlayer sine\n freq 440\n length 0.5\n"
                                          " adsr 0 0 1 0.1\n"),
                                 kRate);
    // The tone is held for 0.5 s and then released for 0.1 s; the pitch is measured inside the
    // held part.
    EXPECT_NEAR(s.size() / double(kRate), 0.6, 0.001);
    EXPECT_NEAR(measured_hz(s, 0.05, 0.45), 440.0, 5.0);
    EXPECT_NEAR(measure_levels(s).peak_db, -6.0, 0.01);
}

TEST(SynthRender, SlideReachesItsTargetThenHolds) {
    const auto s = render_recipe(
        parse_ok("layer square\n freq 200\n slide 800 0.2\n length 0.5\n adsr 0 0 1 0\n"), kRate);
    // The slide moves by equal ratios: 200 to 800 Hz is a factor of 4 in 0.2 s. The middle of this
    // window, 0.01 s, is a twentieth of the way, so about 200 * 1.07 = 214 Hz is expected.
    EXPECT_NEAR(measured_hz(s, 0.0, 0.02), 200.0 * std::pow(4.0, 0.05), 60.0);
    EXPECT_NEAR(measured_hz(s, 0.25, 0.5), 800.0, 10.0);
}

TEST(SynthRender, EnvelopeShapesAttackSustainAndRelease) {
    const auto s = render_recipe(
        parse_ok("layer sine\n freq 1000\n length 0.3\n adsr 0.1 0.1 0.5 0.1\n"), kRate);
    // Peak level of one stretch. The stretch must lie inside the samples, as subspan does not
    // check; the render lasts 0.3 + 0.1 = 0.4 s, and the last call ends right there.
    auto level = [&](double from, double to) {
        return measure_levels(
                   std::span(s).subspan(size_t(from * kRate), size_t((to - from) * kRate)))
            .peak_db;
    };
    EXPECT_LT(level(0.0, 0.01), -15.0);                        // rising from nothing
    EXPECT_NEAR(level(0.095, 0.105), 0.0, 0.5);                // full at the end of the attack
    EXPECT_NEAR(level(0.25, 0.3), 20 * std::log10(0.5), 0.5);  // sustain level
    EXPECT_LT(level(0.39, 0.4), -40.0);                        // released
}

TEST(SynthRender, LayersStartAtTheirOwnTimeAndRepeat) {
    const auto s = render_recipe(parse_ok("layer noise\n at 0.1\n length 0.01\n adsr 0 0 1 0\n"
                                          " repeat 3 0.1\n"),
                                 kRate);
    // The copies start at 0.1, 0.2 and 0.3 s and last 0.01 s each, so the sound ends at 0.31 s.
    EXPECT_NEAR(s.size() / double(kRate), 0.31, 0.001);
    auto loud = [&](double t) { return std::fabs(s[size_t(t * kRate)]) > 0.0f; };
    EXPECT_FALSE(loud(0.05));
    EXPECT_TRUE(loud(0.105));
    EXPECT_FALSE(loud(0.15));
    EXPECT_TRUE(loud(0.205));
    EXPECT_TRUE(loud(0.305));
}

TEST(SynthRender, SameRecipeSameSamples) {
    // Noise and anything else random here has to follow from the recipe's seed; a generator that
    // carried its state from one render to the next would break the exact comparison.
    const char* text =
        "seed 5\nlayer noise\n lowpass 3000 200\n length 0.1\nlayer saw\n"
        " unison 3 0.3\n vowel a o\n drive 3\n vibrato 5 1\n tremolo 7 0.5\n";
    EXPECT_EQ(render_recipe(parse_ok(text), kRate), render_recipe(parse_ok(text), kRate));
}

TEST(SynthRender, LowpassTakesTheEdgeOffNoise) {
    const auto bright = render_recipe(parse_ok("layer noise\n length 0.5\n"), kRate);
    const auto dull = render_recipe(parse_ok("layer noise\n length 0.5\n lowpass 300\n"), kRate);
    // Compares RMS and not peak, since it follows the energy that the filter takes away.
    EXPECT_LT(measure_levels(dull).rms_db, measure_levels(bright).rms_db - 8.0);
}

TEST(SynthRender, ExcessiveRecipesStayBounded) {
    std::vector<std::string> errors;
    // The repeat and unison counts are far out of range as well, but the list below shows that
    // only the two times are reported.
    const auto s = render_recipe(parse_recipe("layer noise\n length 1e9\n repeat 1e9 1e9 0\n"
                                              " unison 1e9 1\nlayer sine\n at 1e9\n",
                                              errors),
                                 kRate);
    // The times past the cap are kept at it, and said.
    EXPECT_EQ(errors, (std::vector<std::string>{"line 2: length 1e9 s cut to 30 s",
                                                "line 6: at 1e9 s cut to 30 s"}));
    EXPECT_LE(s.size(), size_t(60 * kRate));
    EXPECT_GT(s.size(), 0u);
}

TEST(SoundRecipeParser, BadLinesAreReportedAndSkipped) {
    std::vector<std::string> errors;
    const Recipe r = parse_recipe(
        "freq 300\n"              // 1: before any layer
        "layer sine\n"            // 2
        "  freq 300 # comment\n"  // 3
        "  gain loud\n"           // 4
        "  wobble 3\n"            // 5
        "  slide 500 0.2\n"       // 6
        "  slide 400 0.1\n"       // 7: goes back in time
        "layer organ\n"           // 8
        "  q 3\n"                 // 9: no filter yet
        "  vowel y\n"             // 10
        "  length 1e9\n",         // 11: kept at the cap, and said
        errors);
    ASSERT_EQ(errors.size(), 8u);
    for (int line : {1, 4, 5, 7, 8, 9, 10, 11}) {
        const std::string prefix = "line " + std::to_string(line) + ":";
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.starts_with(prefix);
        })) << prefix;
    }
    ASSERT_EQ(r.layers.size(), 1u);
    EXPECT_EQ(r.layers[0].freq, 300.0);
    EXPECT_EQ(r.layers[0].slides.size(), 1u);
    EXPECT_EQ(r.layers[0].length, 30.0);
}

// Filters and slides cost work on every sample, outside the oscillator work cap: a long list
// of them would otherwise keep a small recipe rendering for minutes.
TEST(SoundRecipeParser, FiltersAndSlidesPerLayerAreCapped) {
    std::string text = "layer saw\n";
    // All the slides share the time 1, which does not count as going back, so only the cap turns
    // them away.
    for (int i = 0; i < 40; i++) text += "  lowpass 500 900\n  slide 100 1\n";
    text += "layer sine\n  highpass 200\n";
    std::vector<std::string> errors;
    const Recipe r = parse_recipe(text, errors);
    ASSERT_EQ(r.layers.size(), 2u);
    EXPECT_EQ(r.layers[0].filters.size(), 4u);
    EXPECT_EQ(r.layers[0].slides.size(), 16u);
    // The count starts again with each layer: the first one being full does not cost the second
    // its filter.
    EXPECT_EQ(r.layers[1].filters.size(), 1u);
    EXPECT_EQ(errors.size(), size_t(40 - 4 + 40 - 16));
    EXPECT_TRUE(errors.front().starts_with("line 10:")) << errors.front();
}

TEST(SynthRender, WorkCountsCopiesAndVoices) {
    // The first layer has its own length; the second has none, so the 2.0 passed to layers_work
    // stands in for it. Copies that overlap still count in full, which gives 4.5 + 8 = 12.5.
    const Recipe r = parse_ok(
        "layer saw\n length 1\n adsr 0 0 1 0.5\n repeat 3 1\n"
        "layer sine\n unison 4 1\n adsr 0 0 1 0\n");
    // 3 copies of 1.5 s, then 4 voices held for the gate.
    EXPECT_DOUBLE_EQ(layers_work(r.layers, 2.0), 3 * 1.5 + 4 * 2.0);
}

TEST(SoundRecipeParser, NumbersIgnoreTheLocaleAndRejectJunk) {
    struct Case {
        const char* word;
        bool ok;
        double value;
    };
    // A leading plus is accepted. A word must be a finite number to its last character, so "0,25"
    // is refused and not read as 0.
    for (Case c : {Case{"0.25", true, 0.25}, Case{"-3", true, -3.0}, Case{"+2", true, 2.0},
                   Case{"1e2", true, 100.0}, Case{"0,25", false, 0}, Case{"nan", false, 0},
                   Case{"inf", false, 0}, Case{"", false, 0}, Case{"1.5x", false, 0}}) {
        double v = 0.0;
        EXPECT_EQ(parse_number(c.word, v), c.ok) << c.word;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.word;
        }
    }
}

}  // namespace
}  // namespace hw::synth
