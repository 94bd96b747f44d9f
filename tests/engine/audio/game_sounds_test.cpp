// Every sound and song the game asks for by address exists, makes sound, and is neither clipped
// nor too quiet; looping songs last at least a minute before they repeat.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_levels.h"
#include "engine/audio/clip_loader.h"
#include "engine/core/log.h"

namespace hw {
namespace {

struct Expected {
    const char* address;
    // Chooses the limits: a song has a least length and a lower ceiling for its peak, any other
    // sound may last 6 s at most.
    bool song;
    // Read for songs only; the 0.0 given to jittered effects merely fills the place before the
    // next field.
    double min_seconds = 0.0;
    bool jittered = false;  // copies of a layer start at random times
};

constexpr Expected kSounds[] = {
    {"Assets/Sounds/clip_crowd_yelling.wav", false},
    {"Assets/Sounds/clip_alarm_clock.wav", false},
    {"Assets/Sounds/clip_gong.wav", false},
    {"Assets/Sounds/clip_punch_miss.wav", false},
    {"Assets/Sounds/punch_rattle.wav", false, 0.0, true},
    {"Assets/Sounds/punch_1.wav", false},
    {"Assets/Sounds/punch_2.wav", false},
    {"Assets/Sounds/punch_3.wav", false},
    {"Assets/Sounds/punch_4.wav", false},
    {"Assets/Sounds/male_yell_1.wav", false},
    {"Assets/Sounds/male_yell_2.wav", false},
    {"Assets/Sounds/male_yell_3.wav", false},
    {"Assets/Sounds/male_yell_4.wav", false},
    {"Assets/Sounds/female_yell_1.wav", false},
    {"Assets/Sounds/female_yell_2.wav", false},
    {"Assets/Sounds/female_yell_3.wav", false},
    {"Assets/Sounds/female_yell_4.wav", false},
    {"Assets/Sounds/pick_up_tp.wav", false},
    {"Assets/Sounds/cash_register.wav", false},
    {"Assets/Sounds/speed_boost.wav", false},
    {"Assets/Sounds/sfx_throw.wav", false},
    {"Assets/Sounds/times_up.wav", false},
    {"Assets/Sounds/sfx_coins.wav", false},
    {"Assets/Sounds/clapping.wav", false, 0.0, true},
    {"Assets/Sounds/flush.wav", false, 0.0, true},
    {"Assets/Sounds/lose.wav", false},
    {"Assets/Sounds/reveal.wav", false},
    {"Assets/Sounds/boss_generic_intro.wav", false},
    {"Assets/Sounds/piano_note.wav", false},
    {"Assets/Sounds/begin_game.wav", false},
    {"Assets/Sounds/mystery_box_appear.wav", false},
    {"Assets/Sounds/mystery_box_unlock.wav", false},
    {"Assets/Sounds/sfx_interface.wav", false},
    {"Assets/Sounds/sfx_interface2.wav", false},
    {"Assets/Sounds/sparkle.wav", false, 0.0, true},
    {"Assets/Sounds/preview.wav", false},
    {"Assets/Sounds/wrestling_bell.wav", false},
    {"Assets/Music/battle - Pit of Fury.mp3", true, 60.0},
    {"Assets/Music/battle - Crush the Chaos.mp3", true, 60.0},
    {"Assets/Music/battle - Battleborn Chaos (v2).mp3", true, 60.0},
    {"Assets/Music/battle - Pit of Fury (v2).mp3", true, 60.0},
    {"Assets/Music/battle - Battleborn Chaos.mp3", true, 60.0},
    {"Assets/Music/shop - Abyss of Wrath (v2).mp3", true, 60.0},
    {"Assets/Music/shop - Abyss of Wrath (v1).mp3", true, 60.0},
    {"Assets/Music/shop - Eternal Oblivion (v2).mp3", true, 60.0},
    {"Assets/Music/intro - Voices of the Abyss.mp3", true, 45.0},  // played once
};

// GoogleTest finds this through the namespace of Expected, so it has to stay beside it; without it
// a failing case would be printed as raw bytes.
void PrintTo(const Expected& e, std::ostream* os) {
    *os << e.address;
}

class GameSound : public ::testing::TestWithParam<Expected> {};

TEST_P(GameSound, LoadsCleanlyAndIsAudible) {
    const Expected& e = GetParam();
    log::Capture capture;
    const auto clip = LoadClip(e.address);
    ASSERT_TRUE(clip) << e.address;
    // The message is put together only when the check fails, and then there is at least one line
    // for front() to return.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
    ASSERT_GT(clip->frames(), 0u);

    const AudioLevels levels = measure_levels(*clip);
    // With the next check this sets a window for the peak: -6 dB is about 0.5 of full scale and
    // -0.5 dB about 0.94. Songs must stay under -2.5 dB, about 0.75.
    EXPECT_GT(levels.peak_db, -6.0) << "too quiet";
    EXPECT_LT(levels.peak_db, -0.5) << "no headroom";
    EXPECT_EQ(levels.clipped_fraction, 0.0);
    EXPECT_GT(levels.rms_db, -24.0) << "too thin";
    if (e.song) {
        EXPECT_GE(clip->length(), e.min_seconds);
        EXPECT_LE(levels.peak_db, -2.5) << "music leaves room for the effects";
    } else {
        EXPECT_LE(clip->length(), 6.0);
    }

    // Runs nobody hears get a silent stand-in of the same length (repeat jitter aside).
    set_clip_synthesis({.silent = true, .disk_cache = {}});
    // Goes to the file itself, because LoadClip would answer with the audible clip it has already
    // cached for this address.
    const auto stand_in = load_clip_file(*resolve_audio_address(e.address), clip->name());
    // The setting is shared by the process, so it is put back before the first assertion: a failed
    // ASSERT returns at once and would leave later cases with silent clips.
    set_clip_synthesis({});
    ASSERT_TRUE(stand_in);
    EXPECT_TRUE(stand_in->samples().empty());
    // Without jitter the two lengths may differ by rounding alone.
    EXPECT_NEAR(stand_in->length(), clip->length(), e.jittered ? 0.1 : 1e-9);

    // And it reaches the speakers: the first half second through the loopback mixer.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The driver has to be chosen before this, since OpenAL Soft reads the variable when it
    // starts; the 0 passed to setenv keeps a driver that is already set.
    auto device = AudioDevice::open_loopback();
    auto source = device->create_source();
    source->set_clip(clip);
    source->play();
    // Two channels for half a second of frames: at 48000 Hz that is 2 * 48000 / 2 = 48000 floats.
    std::vector<float> mix(2 * device->sample_rate() / 2);
    device->render(mix);
    // Looser than the check on the clip itself, because the first half second need not hold its
    // loudest moment.
    EXPECT_GT(measure_levels(mix).peak_db, -30.0);
}

INSTANTIATE_TEST_SUITE_P(Assets, GameSound, ::testing::ValuesIn(kSounds), [](const auto& info) {
    // Test names may hold letters, digits and underscores and must differ within the suite, so two
    // rows must not share a file name. For example "battle - Pit of Fury (v2).mp3" becomes
    // battle___Pit_of_Fury__v2_.
    std::string name = info.param.address;
    name = name.substr(name.rfind('/') + 1);
    name = name.substr(0, name.rfind('.'));
    for (char& c : name) {
        // The cast matters: isalnum is undefined for a negative char, which a byte outside ASCII
        // can be.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

}  // namespace
}  // namespace hw
