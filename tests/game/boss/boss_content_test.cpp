/*
 * Checks that the sounds and animation clips named by the boss files, plus a few fixed ones,
 * really exist. Names are gathered from each boss's parsed definition; every sound is then
 * resolved, parsed as a synth recipe and rendered, while a clip is only looked up in the library.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/clip_library.h"
#include "engine/audio/clip_loader.h"
#include "engine/audio/sound_recipe.h"
#include "engine/audio/synth.h"
#include "engine/platform/resources.h"
#include "game/boss/boss_definition.h"
#include "game/level/level_progression.h"

namespace {

// A boss file that cannot be loaded is parsed as empty text and so adds no names here. That the
// files load at all is asserted in boss_definition_test.cpp.
BossData Definition(std::string_view name) {
    BossData data;
    BossDefinition::Parse(hw::Resources::Load("Bosses/" + std::string(name)).value_or(""),
                          std::string(name), data);
    return data;
}

// Every boss sound the boss files and the boss parts name: it exists, reads without a fault
// and makes a sound.
TEST(BossContent, EverySoundNamedIsMadeAndAudible) {
    std::vector<std::string> names = {
        "boss_giant_stomp", "turdnado_turd_land", "turdnado_roar", "fart_1", "fart_2", "fart_3"};
    for (std::string_view boss : LevelProgression::kBossNames) {
        const BossData data = Definition(boss);
        for (const char* key : {"Boss Stomp Sfx", "Boss Grab Sfx", "Boss Devour Sfx", "Intro Sfx",
                                "Environment Intro Sfx"})
            if (auto v = BossDefinition::Get(data, key)) names.push_back(*v);
        // The key holds a stem for four variants: a value of yell stands for yell_1 to yell_4.
        if (auto yell = BossDefinition::Get(data, "Minion Yell Sfx"))
            for (int i = 1; i <= 4; i++) names.push_back(*yell + "_" + std::to_string(i));
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The address ends in .mp3, yet what it resolves to is read as recipe text.
        const auto file = hw::resolve_audio_address("Assets/sfx/boss/" + name + ".mp3");
        ASSERT_TRUE(file);
        std::ifstream in(*file);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> errors;
        const hw::synth::Recipe recipe = hw::synth::parse_recipe(text.str(), errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
        const std::vector<float> samples = hw::synth::render_recipe(recipe, 22050);
        // Starting at 0, the peak also fails the check when no samples come out.
        float peak = 0;
        for (float s : samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.05f);
    }
}

// Every clip a boss file names, and the intro's own, is in the clip library.
TEST(BossContent, EveryClipNamedExists) {
    std::vector<std::string> names = {"boss-gui-anm", "intro-gui-anm-fast", "stomp_cam_shake",
                                      "grocery-person", "grocery-person-hide"};
    for (std::string_view boss : LevelProgression::kBossNames) {
        const BossData data = Definition(boss);
        for (const char* key :
             {"Boss Walk Anm", "Boss Idle Anm", "Boss Grab Anm", "Boss Devour Anm"})
            if (auto v = BossDefinition::Get(data, key)) names.push_back(*v);
    }
    for (const std::string& name : names) EXPECT_TRUE(hw::ClipLibrary::get(name)) << name;
}

}  // namespace
