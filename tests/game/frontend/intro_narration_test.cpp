// The intro's recorded narration: every slide in every language is there, speaks at the same
// loudness as the others, never clips and fits the slide show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_levels.h"
#include "engine/audio/clip_loader.h"
#include "engine/audio/ogg_decoder.h"
#include "engine/core/log.h"
#include "game/frontend/intro_control.h"

TEST(IntroNarration, EverySlideInEveryLanguageIsRecordedAtOneLoudness) {
    double quietest = 0, loudest = -100;
    for (const char* lang :
         {"english", "french", "spanish", "portuguese", "italian", "indonesian", "vietnamese"}) {
        for (int slide = 0; slide < 6; slide++) {
            const std::string address = IntroControl::NarrationAddress(slide, lang);
            hw::log::Capture capture;
            const auto clip = hw::LoadClip(address);
            ASSERT_TRUE(clip) << address;
            EXPECT_TRUE(capture.lines().empty()) << address;
            EXPECT_EQ(clip->channels(), 1) << address;
            // The shortest caption still takes a few seconds to say; none comes near the cap.
            EXPECT_GT(clip->length(), 2.0) << address;
            EXPECT_LT(clip->length(), 30.0) << address;
            const hw::AudioLevels levels = hw::measure_levels(*clip);
            EXPECT_EQ(levels.clipped_fraction, 0.0) << address;
            EXPECT_LT(levels.peak_db, -0.5) << address;
            quietest = std::min(quietest, levels.rms_db);
            loudest = std::max(loudest, levels.rms_db);
        }
    }
    // Over the intro music, but not a shout.
    EXPECT_GT(quietest, -24.0);
    EXPECT_LT(loudest, -17.0);
    EXPECT_LT(loudest - quietest, 1.0);
}
