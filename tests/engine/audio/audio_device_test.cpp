/*
 * Plays short generated clips through audio devices and checks timing, state and the samples
 * rendered. Tests on EveryBackend run on both the loopback and the null backend and look only at
 * what the source reports, since the null one renders silence. The loopback tests also measure the
 * mix. Time moves when a test calls render or advance, so the results do not depend on the speed
 * of the machine.
 */
#include "engine/audio/audio_device.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "audio_test_util.h"
#include "engine/core/log.h"

namespace hw {
namespace {

using test::click_clip;
using test::peak;
using test::tone_clip;

// Buffers hold interleaved stereo, so a stretch of s seconds takes 2 * kRate * s floats.
constexpr int kRate = 44100;

std::unique_ptr<AudioDevice> open(AudioBackend backend) {
    // Must be set before the device is opened, as OpenAL Soft reads it when it starts. The last
    // argument 0 keeps a value already set in the environment.
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto device = backend == AudioBackend::Loopback ? AudioDevice::open_loopback(kRate)
                                                    : AudioDevice::open_null(kRate);
    // Catches a device that came back with another backend than the one asked for.
    EXPECT_EQ(device->backend(), backend);
    return device;
}

// Renders in 10 ms blocks until the source stops; the time at which it stopped.
double seconds_until_stopped(AudioDevice& device, AudioSource& source, double limit = 5.0) {
    // 10 ms is 441 frames, or 882 floats.
    std::vector<float> block(2 * kRate / 100);
    double t = 0.0;
    // The limit ends the loop if the source never stops; the caller then gets about 5 s and its
    // check fails.
    while (source.is_playing() && t < limit) {
        device.render(block);
        t += 0.01;
    }
    return t;
}

class EveryBackend : public ::testing::TestWithParam<AudioBackend> {};

TEST_P(EveryBackend, PitchChangesHowLongAClipPlays) {
    auto device = open(GetParam());
    auto source = device->create_source();
    source->set_clip(tone_clip(0.5));
    for (float pitch : {1.0f, 2.0f, 0.5f, -2.0f}) {
        source->set_pitch(pitch);
        source->play();
        EXPECT_TRUE(source->is_playing());
        const double expected = 0.5 / std::fabs(pitch);
        // Time is counted in whole blocks, so the result can be late by part of a block; 0.021
        // allows for two. For the 0.5 s clip, pitch 2 gives 0.25 s, pitch 0.5 gives 1 s, and -2
        // takes as long as 2.
        EXPECT_NEAR(seconds_until_stopped(*device, *source), expected, 0.021) << "pitch " << pitch;
        // A source that ran to its end is back at 0, ready for the next pass to play it again.
        EXPECT_EQ(source->time(), 0.0);
    }
}

TEST_P(EveryBackend, LoopingKeepsPlayingAndTimeWraps) {
    auto device = open(GetParam());
    auto source = device->create_source();
    source->set_clip(tone_clip(0.1));
    source->set_loop(true);
    source->play();
    device->advance(0.35);
    EXPECT_TRUE(source->is_playing());
    // 0.35 s is three full rounds of the 0.1 s clip and 0.05 s of the fourth.
    EXPECT_NEAR(source->time(), 0.05, 0.005);
    source->stop();
    EXPECT_FALSE(source->is_playing());
}

TEST_P(EveryBackend, PlayWithoutClipAndNewClipStop) {
    auto device = open(GetParam());
    auto source = device->create_source();
    source->play();
    EXPECT_FALSE(source->is_playing());
    source->set_clip(tone_clip(1.0));
    source->play();
    device->advance(0.2);
    EXPECT_NEAR(source->time(), 0.2, 0.005);
    source->play();  // restarts
    EXPECT_NEAR(source->time(), 0.0, 0.005);
    // A new clip object of the same length, set while the old one plays, must stop playback and
    // not carry on from the old place.
    source->set_clip(tone_clip(1.0));
    EXPECT_FALSE(source->is_playing());
}

TEST_P(EveryBackend, SourceOutlivingItsDeviceIsHarmless) {
    auto device = open(GetParam());
    auto source = device->create_source();
    source->set_clip(tone_clip(0.2));
    source->play();
    // The device goes first while the source is still held and playing, so the calls below must
    // not depend on a live device.
    device.reset();
    source->set_volume(0.3f);
    source->stop();
    EXPECT_FALSE(source->is_playing());
}

INSTANTIATE_TEST_SUITE_P(Audio, EveryBackend,
                         ::testing::Values(AudioBackend::Loopback, AudioBackend::Null),
                         [](const auto& info) {
                             // Gives the tests readable names; GoogleTest would otherwise number
                             // them.
                             return info.param == AudioBackend::Loopback ? "Loopback" : "Null";
                         });

TEST(AudioLoopback, PitchTwoPlaysTheSoundInHalfTheTime) {
    auto device = open(AudioBackend::Loopback);
    auto source = device->create_source();
    source->set_clip(tone_clip(0.4));
    source->set_pitch(2.0f);
    source->play();
    std::vector<float> mix(2 * kRate * 6 / 10);
    device->render(mix);
    // Sound for the first 0.2 s, nothing after it.
    EXPECT_GT(peak(mix, 0, 2 * kRate * 19 / 100), 0.4);
    // Starts at 0.21 s, while the check above ends at 0.19 s, so the exact frame in which the
    // sound stops does not matter.
    EXPECT_LT(peak(mix, 2 * kRate * 21 / 100), 1e-4);
}

TEST(AudioLoopback, MutedSourceIsSilentButKeepsItsPlace) {
    auto device = open(AudioBackend::Loopback);
    auto source = device->create_source();
    source->set_clip(tone_clip(1.0));
    source->set_mute(true);
    source->play();
    std::vector<float> mix(2 * kRate / 4);
    device->render(mix);
    // Exactly zero, not just quiet: a muted source adds nothing to the mix, though its time moves
    // on by the 0.25 s rendered.
    EXPECT_EQ(peak(mix), 0.0);
    EXPECT_TRUE(source->is_playing());
    EXPECT_NEAR(source->time(), 0.25, 0.005);
    source->set_mute(false);
    device->render(mix);
    EXPECT_GT(peak(mix), 0.4);
}

TEST(AudioLoopback, VolumeScalesTheOutput) {
    auto device = open(AudioBackend::Loopback);
    auto source = device->create_source();
    source->set_clip(tone_clip(1.0, 440.0, kRate, 0.8f));
    std::vector<float> mix(2 * kRate / 10);
    for (float volume : {1.0f, 0.5f, 0.25f}) {
        source->set_volume(volume);
        source->play();
        device->render(mix);
        // Skips the first 2000 of 4410 frames, about 45 ms, so the peak is taken well after the
        // volume change and restart. At volume 0.25 it should be 0.8 * 0.25 = 0.2.
        EXPECT_NEAR(peak(mix, 2 * 2000), 0.8 * volume, 0.01) << "volume " << volume;
    }
    source->set_volume(7.0f);
    // Volumes above 1 are clamped, so 7 reads back as 1.
    EXPECT_EQ(source->volume(), 1.0f);
}

TEST(AudioLoopback, LoopingClipRepeatsItsSound) {
    auto device = open(AudioBackend::Loopback);
    auto source = device->create_source();
    source->set_clip(click_clip(0.1));
    source->set_loop(true);
    source->play();
    // 0.45 s ends midway between the click at 0.4 and the one due at 0.5, so a small timing error
    // cannot change the count.
    std::vector<float> mix(2 * kRate * 45 / 100);
    device->render(mix);
    int clicks = 0;
    bool in_click = false;
    for (size_t i = 0; i < mix.size(); i += 2) {
        const bool loud = std::fabs(mix[i]) > 0.3f;
        // Counts only the step from quiet to loud on the left channel, so a click that stays loud
        // over several frames counts once.
        if (loud && !in_click) clicks++;
        in_click = loud;
    }
    EXPECT_EQ(clicks, 5);  // at 0, 0.1, 0.2, 0.3 and 0.4 s
}

TEST(AudioLoopback, TwoSourcesMix) {
    auto device = open(AudioBackend::Loopback);
    auto a = device->create_source();
    auto b = device->create_source();
    const auto clip = tone_clip(0.5, 440.0, kRate, 0.3f);
    a->set_clip(clip);
    b->set_clip(clip);
    a->play();
    b->play();
    std::vector<float> mix(2 * kRate / 10);
    device->render(mix);
    // Both sources play the same clip from the same frame, so their waves line up and the peaks
    // add: 0.3 + 0.3.
    EXPECT_NEAR(peak(mix), 0.6, 0.01);
}

// Effects are kept mono and played on both speakers: they must sound exactly like the stereo
// copy they replace, held whole or streamed, while a plain mono clip is panned to the centre.
TEST(AudioLoopback, AMonoClipOnBothSpeakersSoundsLikeItsStereoCopy) {
    const auto stereo = test::sweep_clip(0.3);
    std::vector<int16_t> left;
    for (size_t i = 0; i < stereo->samples().size(); i += 2) left.push_back(stereo->samples()[i]);
    std::vector<int16_t> twice;
    // Writes each left sample twice, giving interleaved stereo with equal channels.
    for (int16_t s : left) twice.insert(twice.end(), {s, s});
    const auto copy = std::make_shared<const AudioClip>("copy", kRate, 2, twice);
    AudioClip mono("mono", kRate, 1, left);
    // Copies the clip before the flag is set on the next line, so this one stays a plain mono
    // clip. The copy made after it carries the flag.
    const auto centred = std::make_shared<const AudioClip>(mono);
    mono.play_on_both_speakers();
    const auto both = std::make_shared<const AudioClip>(mono);
    ASSERT_TRUE(both->on_both_speakers());

    auto render = [](const std::shared_ptr<const AudioClip>& clip) {
        // A new device for each clip, so nothing left from an earlier render can upset the exact
        // comparison below.
        auto device = open(AudioBackend::Loopback);
        auto source = device->create_source();
        source->set_clip(clip);
        source->play();
        std::vector<float> mix(2 * kRate / 4);
        device->render(mix);
        return mix;
    };
    const std::vector<float> expected = render(copy);
    // Two silent mixes would also be equal, so make sure there is sound to compare.
    ASSERT_GT(peak(expected), 0.4);
    // Compares every float for equality, with no tolerance.
    EXPECT_EQ(render(both), expected);
    EXPECT_EQ(render(test::streamed_copy(*both)), expected);
    EXPECT_LT(peak(render(centred)), 0.8 * peak(expected));
}

TEST(AudioNull, WorksWithoutAnyDevice) {
    auto device = AudioDevice::open_null();
    EXPECT_EQ(device->backend(), AudioBackend::Null);
    auto source = device->create_source();
    source->set_clip(tone_clip(0.3));
    source->play();
    // Filled with 1.0 beforehand, so a zero peak shows that render really wrote silence over the
    // buffer.
    std::vector<float> mix(2 * 4410, 1.0f);
    device->render(mix);
    EXPECT_EQ(peak(mix), 0.0);
    // Rendering moves the clock even without sound: 4410 frames are 0.1 s at 44100 Hz.
    EXPECT_NEAR(source->time(), 0.1, 1e-6);
    device->advance(0.25);
    // 0.1 s rendered plus 0.25 s advanced is past the end of the 0.3 s clip.
    EXPECT_FALSE(source->is_playing());
}

TEST(AudioDefault, OpeningTheDefaultDeviceAlwaysGivesAUsableDevice) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    log::Capture capture;
    auto device = AudioDevice::open();
    ASSERT_NE(device, nullptr);
    // Which backend opens depends on the machine, so the test only rules out loopback.
    EXPECT_NE(device->backend(), AudioBackend::Loopback);
    auto source = device->create_source();
    source->set_clip(tone_clip(0.1));
    source->play();
    source->stop();
    EXPECT_FALSE(source->is_playing());
    EXPECT_TRUE(capture.contains("audio: "));
}

}  // namespace
}  // namespace hw
