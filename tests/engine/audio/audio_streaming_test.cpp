/*
 * Checks that clips fed to the device in pieces sound the same as clips handed over whole. Each
 * scripted case is played twice, once with whole clips and once with streamed copies, and the two
 * mixes, playing states and times are compared. A separate test plays a long clip through many
 * refills and compares a late stretch with the clip's own samples. Everything runs on a loopback
 * device, where sound advances only as far as the test renders.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "audio_test_util.h"
#include "engine/audio/audio_device.h"

namespace hw {
namespace {

using test::streamed_copy;
using test::sweep_clip;

// Equal to the default rate of the test clips, so at pitch 1 one rendered frame stands for one
// clip frame.
constexpr int kRate = 44100;

std::unique_ptr<AudioDevice> loopback() {
    // Set before the device is opened, and without overwriting, so a driver chosen in the
    // environment wins.
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto device = AudioDevice::open_loopback(kRate);
    EXPECT_EQ(device->backend(), AudioBackend::Loopback);
    return device;
}

std::vector<float> render(AudioDevice& device, double seconds) {
    std::vector<float> out(2 * static_cast<size_t>(seconds * kRate));
    device.render(out);
    return out;
}

// One thing done to a source, then this long rendered.
struct Step {
    std::function<void(AudioSource&, const std::shared_ptr<const AudioClip>& other)> act;
    double seconds;
};

struct StreamCase {
    std::string name;
    std::vector<Step> steps;
};

// What a listener hears from a script of steps, and the source's state after each step.
struct Heard {
    std::vector<float> mix;
    std::vector<bool> playing;
    std::vector<double> times;
};

Heard listen(const std::shared_ptr<const AudioClip>& clip,
             const std::shared_ptr<const AudioClip>& other, const std::vector<Step>& steps) {
    // A new device and source for each script, so nothing left from one run can colour the other.
    auto device = loopback();
    auto source = device->create_source();
    source->set_clip(clip);
    Heard heard;
    for (const Step& step : steps) {
        step.act(*source, other);
        const auto block = render(*device, step.seconds);
        heard.mix.insert(heard.mix.end(), block.begin(), block.end());
        heard.playing.push_back(source->is_playing());
        heard.times.push_back(source->time());
    }
    return heard;
}

const auto play = [](AudioSource& s, const auto&) { s.play(); };
const auto nothing = [](AudioSource&, const auto&) {};

// The durations are chosen around the 1.3 s clip. Playing to the end renders 1.6 s, and the loop
// of 4.1 s crosses the seam at 1.3, 2.6 and 3.9 s. The muted case totals 1.2 s, so the source must
// still be playing at its end.
const std::vector<StreamCase> kStreamCases = {
    {"PlaysToItsEndAndStops", {{play, 0.9}, {nothing, 0.7}}},
    {"LoopsAcrossTheSeam",
     {{[](AudioSource& s, const auto&) {
           s.set_loop(true);
           s.play();
       },
       4.1}}},
    {"PlayedAgainStartsOver", {{play, 0.7}, {play, 1.0}, {nothing, 0.6}}},
    {"StoppedAndPlayedAgain",
     {{play, 0.6}, {[](AudioSource& s, const auto&) { s.stop(); }, 0.2}, {play, 0.8}}},
    {"SwitchesToAnotherClip",
     {{play, 0.4},
      {[](AudioSource& s, const auto& other) {
           // The other clip lasts 0.8 s, so the 1.2 s rendered here also covers its end.
           s.set_clip(other);
           s.play();
       },
       1.2}}},
    {"LoopsAtAnotherPitch",
     {{[](AudioSource& s, const auto&) {
           // 3 s at pitch 1.5 is 4.5 s of the clip: three seams, ending 0.6 s into the fourth
           // pass.
           s.set_pitch(1.5f);
           s.set_loop(true);
           s.play();
       },
       3.0}}},
    {"LoopTurnedOnWhilePlaying",
     {{play, 0.5}, {[](AudioSource& s, const auto&) { s.set_loop(true); }, 2.5}}},
    {"MutedKeepsItsPlace",
     {{play, 0.3},
      {[](AudioSource& s, const auto&) { s.set_mute(true); }, 0.4},
      {[](AudioSource& s, const auto&) { s.set_mute(false); }, 0.5}}},
};

class StreamedClip : public ::testing::TestWithParam<StreamCase> {};

// A streamed clip (1.3 s: the seam falls inside a piece) sounds exactly like the same clip
// handed to the device whole, whatever is done to its source.
TEST_P(StreamedClip, SoundsLikeTheWholeClip) {
    const auto whole = sweep_clip(1.3);
    const auto other_whole = sweep_clip(0.8);
    const Heard expected = listen(whole, other_whole, GetParam().steps);
    const Heard heard =
        listen(streamed_copy(*whole), streamed_copy(*other_whole), GetParam().steps);
    // Fatal on a mismatch, because the loop below indexes both mixes with one counter.
    ASSERT_EQ(heard.mix.size(), expected.mix.size());
    size_t differ = 0;
    for (size_t i = 0; i < heard.mix.size(); i++)
        if (std::fabs(heard.mix[i] - expected.mix[i]) > 1e-6f) differ++;
    EXPECT_EQ(differ, 0u);
    EXPECT_EQ(heard.playing, expected.playing);
    for (size_t i = 0; i < heard.times.size(); i++)
        EXPECT_NEAR(heard.times[i], expected.times[i], 1e-3) << "after step " << i;
    // Two silent mixes would match as well, so the sound itself has to be there; the sweep peaks
    // at 0.5.
    EXPECT_GT(test::peak(heard.mix), 0.4);
}

INSTANTIATE_TEST_SUITE_P(Audio, StreamedClip, ::testing::ValuesIn(kStreamCases),
                         [](const auto& info) { return info.param.name; });

// A long clip in memory is fed in pieces too: what plays after many refills is still the clip.
TEST(AudioStreaming, ALongClipPlaysWholeThroughManyRefills) {
    const auto clip = sweep_clip(16.0);
    auto device = loopback();
    auto source = device->create_source();
    source->set_clip(clip);
    source->play();
    const size_t skipped = 15 * kRate + 123;
    // The last block is capped to what remains, so exactly 661623 frames are consumed and the
    // sample offset below is right.
    for (size_t done = 0; done < skipped;) {
        // Uneven blocks, like frames.
        std::vector<float> block(2 * std::min<size_t>(skipped - done, 1000 + done % 7919));
        device->render(block);
        done += block.size() / 2;
    }
    EXPECT_NEAR(source->time(), static_cast<double>(skipped) / kRate, 1e-3);
    const auto heard = render(*device, 0.2);
    size_t differ = 0;
    for (size_t i = 0; i < heard.size(); i++) {
        // Both sides are interleaved stereo, hence twice the frame offset. Dividing by 32768
        // brings 16-bit samples to the float range, and the tolerance is about three 16-bit steps.
        const float expected = clip->samples()[2 * skipped + i] / 32768.0f;
        if (std::fabs(heard[i] - expected) > 1e-4f) differ++;
    }
    EXPECT_EQ(differ, 0u);
    // About 15.2 s have been played, so one more second runs past the 16 s end.
    render(*device, 1.0);
    EXPECT_FALSE(source->is_playing());
    EXPECT_EQ(source->time(), 0.0);
}

}  // namespace
}  // namespace hw
