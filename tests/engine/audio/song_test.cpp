#include "engine/audio/song.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_levels.h"
#include "engine/core/log.h"

namespace hw::music {
namespace {

constexpr int kRate = 44100;

const char* kSong = R"(
tempo 120          # a step is 0.125 s
steps 4
instrument beep
  pan -1
  layer square
    adsr 0 0 1 0
instrument tick
  volume 0.5
  pan 1
  layer noise
    length 0.01
    adsr 0 0 1 0
pattern a
  beep A4 - . . | C5+E5 . . .
  tick x . X o
pattern b
  beep . . . .
order a b*2 a
)";

Song parse_ok(std::string_view text) {
    std::vector<std::string> errors;
    Song s = parse_song(text, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    return s;
}

TEST(SongParser, ReadsInstrumentsPatternsAndOrder) {
    const Song s = parse_ok(kSong);
    ASSERT_EQ(s.instruments.size(), 2u);
    EXPECT_EQ(s.instruments[1].volume, 0.5);
    ASSERT_EQ(s.patterns.size(), 2u);
    EXPECT_EQ(s.patterns[0].steps, 8);
    EXPECT_EQ(s.patterns[1].steps, 4);
    EXPECT_EQ(s.order, (std::vector<int>{0, 1, 1, 0}));
    EXPECT_DOUBLE_EQ(song_length(s), 24 * 0.125);
    // A4 held two steps, the chord of two notes, four hits (the last line's tokens).
    const auto& notes = s.patterns[0].notes;
    ASSERT_EQ(notes.size(), 6u);
    EXPECT_EQ(notes[0].steps, 2);
    EXPECT_NEAR(notes[1].hz, 523.25, 0.01);
    EXPECT_EQ(notes[1].step, 4);
    EXPECT_EQ(notes[2].step, 4);
    EXPECT_EQ(notes[3].hz, 0.0);
    EXPECT_FLOAT_EQ(notes[4].velocity, 1.0f);
    EXPECT_FLOAT_EQ(notes[5].velocity, 0.45f);
}

TEST(SongParser, BadLinesAreReportedAndTheRestKept) {
    std::vector<std::string> errors;
    const Song s = parse_song(
        "tempo fast\n"        // 1
        "instrument order\n"  // 2: keyword as name
        "instrument lead\n"   // 3
        "  gain 1\n"          // 4: before a layer
        "  layer sine\n"      // 5
        "pattern p\n"         // 6
        "  drums x x\n"       // 7: unknown instrument
        "  lead A4 Q9 .\n"    // 8: bad token
        "  lead A4 - .\n"     // 9
        "order p missing\n"   // 10
        "tempo 1e12\n",       // 11: clamped
        errors);
    EXPECT_EQ(errors.size(), 6u);
    EXPECT_EQ(s.patterns.at(0).steps, 3);
    // The skipped line 8 leaves no notes behind: only line 9's A4, held two steps.
    ASSERT_EQ(s.patterns[0].notes.size(), 1u);
    EXPECT_EQ(s.patterns[0].notes[0].steps, 2);
    EXPECT_EQ(s.order, std::vector<int>{0});
    EXPECT_EQ(s.tempo, 400.0);
}

TEST(SongParser, OverlongSongsAreCut) {
    std::vector<std::string> errors;
    const Song s = parse_song(
        "tempo 20\nsteps 1\ninstrument i\n layer sine\npattern p\n"
        " i A4 . . . . . . . . . . . . . . . . . . .\n"
        "order p*64 p*64\n",
        errors);
    EXPECT_LE(song_length(s), 300.0);
    EXPECT_FALSE(errors.empty());
}

// Rendering is bounded whatever the text: distinct notes beyond the synthesis budget and note
// plays beyond the note budget are left out with a warning. A low rate keeps the test fast.
TEST(SongRender, HeavySongsAreBounded) {
    struct Case {
        const char* name;
        std::string text;
        const char* warning;
    };
    // Each distinct note asks for 9 copies of 30 s of oscillator work.
    std::string heavy =
        "instrument i\n layer saw\n  length 30\n  adsr 0 0 1 0\n  repeat 9 0.1\n"
        "pattern p\n i C4 D4 E4 F4 G4 A4 B4 C5\norder p\n";
    // A 1000-note chord played 64 times.
    std::string crowded = "instrument i\npattern p\n i A4";
    for (int i = 0; i < 999; i++) crowded += "+A4";
    crowded += "\norder p*64\n";
    for (const Case& c :
         {Case{"heavy", heavy, "4 note(s) left out"}, Case{"crowded", crowded, "too many notes"}}) {
        log::Capture capture;
        const auto out = render_song(parse_ok(c.text), 1000);
        EXPECT_TRUE(capture.contains(log::Level::Warning, c.warning)) << c.name;
        EXPECT_LE(out.size(), 2u * 1000 * 62) << c.name;
    }
    // An ordinary song stays far from the bounds.
    log::Capture capture;
    render_song(parse_ok(kSong), 1000);
    EXPECT_TRUE(capture.lines().empty());
}

// A song made a piece at a time for the sound cache is the same, sample for sample, whatever
// the pieces' size: with a peak to normalise to (mixed twice) and without.
TEST(SongRender, PiecesOfAnySizeMakeTheWholeSong) {
    for (const std::string& text : {std::string(kSong), "peak -3\n" + std::string(kSong)}) {
        const Song song = parse_ok(text);
        const auto whole = render_song(song, kRate);
        for (size_t piece_frames : {size_t{1}, size_t{777}, size_t{kRate}, size_t{10 * kRate}}) {
            std::vector<float> joined;
            size_t pieces = 0;
            render_song_pieces(song, kRate, piece_frames,
                               [&](std::span<const float> piece, size_t total_samples) {
                                   EXPECT_EQ(total_samples, whole.size());
                                   EXPECT_LE(piece.size(), 2 * piece_frames);
                                   joined.insert(joined.end(), piece.begin(), piece.end());
                                   pieces++;
                               });
            EXPECT_EQ(joined, whole) << piece_frames << " frames a piece";
            EXPECT_EQ(pieces, (whole.size() / 2 + piece_frames - 1) / piece_frames);
        }
    }
}

TEST(SongRender, NotesLandOnTheirStepsAndPans) {
    const auto out = render_song(parse_ok(kSong), kRate);
    ASSERT_GE(out.size(), 2u * kRate * 3);
    auto at = [&](double t, int channel) {
        return std::fabs(out[2 * size_t(t * kRate) + channel]);
    };
    // The beep sounds on the left only, for its two steps, then rests.
    EXPECT_GT(at(0.1, 0) + at(0.1005, 0), 0.0f);
    EXPECT_EQ(at(0.1, 1), 0.0f);
    EXPECT_EQ(at(0.3, 0), 0.0f);
    // The accented tick of step 2 is on the right only, after the beep has ended.
    EXPECT_GT(at(0.251, 1), 0.0f);
    EXPECT_EQ(at(0.251, 0), 0.0f);
    // Pattern b is silent: from 1.0 s to 2.0 s.
    EXPECT_LT(measure_levels(std::span(out).subspan(2 * kRate * 1, 2 * kRate)).peak_db, -150.0);
    // The song ends with pattern a again.
    EXPECT_GT(at(2.1, 0) + at(2.1005, 0), 0.0f);
}

}  // namespace
}  // namespace hw::music
