#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "engine/audio/clip_loader.h"
#include "engine/headless/harness.h"
#include "engine/platform/resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tree.h"
#include "game/frontend/audio_control.h"
#include "support/level_scene.h"

using level_test::LevelScene;

// Everything level 1 draws, shows and plays, as it refers to it: every template of the store,
// every mesh in the scene, every sprite of the interface, every sound clip and every level song.
// A missing or empty asset fails here with its name.
TEST(LevelAssets, EverythingTheLevelRefersToExistsAndIsNotEmpty) {
    LevelScene s(1, /*autopilot=*/false, /*real_sounds=*/true);
    ASSERT_TRUE(s.loaded);
    ASSERT_TRUE(s.UntilIntro());
    hw::log::Capture logs;

    const mapControl& map = s.map();
    for (size_t i = 1; i < map.scenery_prefabs.size(); i++) {
        const world_scenery& entry = map.scenery_prefabs[i];
        ASSERT_TRUE(entry.object_template) << "template " << i << " " << entry.name;
        EXPECT_FALSE(entry.object_template->get_components_in_children<hw::MeshRenderer>().empty())
            << "template " << i << " " << entry.name << " has nothing to draw";
    }
    for (const auto& t : {s.gc().humanoid_prefab, s.gc().prefab_collect_tp, s.gc().tp_drop_prefab,
                          s.gc().throw_tp_prefab, s.gc().prefab_collect_tp_particle_destroyed})
        EXPECT_TRUE(t);

    for (hw::MeshRenderer* r : s.harness->scene().find_components<hw::MeshRenderer>()) {
        ASSERT_TRUE(r->mesh) << r->game_object().name();
        EXPECT_FALSE(r->mesh->data().positions.empty()) << r->game_object().name();
        EXPECT_FALSE(r->materials.empty()) << r->game_object().name();
    }

    // Every sprite the interface names, shown or not yet shown.
    for (hw::Image* img : s.harness->scene().find_components<hw::Image>()) {
        if (img->sprite.empty()) continue;
        const hw::Sprite* sprite = hw::Ui::sprites().find(img->sprite);
        ASSERT_TRUE(sprite) << img->sprite << " on " << img->game_object().name();
        EXPECT_GT(sprite->size.x, 0) << img->sprite;
    }
    // The panels' middles are flat white, so they are filled without sampling.
    for (const char* sliced : {"panel", "button_wide"}) {
        const hw::Sprite* sprite = hw::Ui::sprites().find(sliced);
        ASSERT_TRUE(sprite && sprite->flat_middle) << sliced;
        EXPECT_EQ(*sprite->flat_middle, glm::vec4(1)) << sliced;
    }
    for (const char* inline_sprite :
         {"emoji_sheet/emoji_sheet_0", "emoji_sheet/emoji_sheet_1", "emoji_sheet/emoji_sheet_2",
          "emoji_sheet_2/emoji_sheet_0", "emoji_sheet_2/emoji_sheet_1"})
        EXPECT_TRUE(hw::Ui::sprites().find(inline_sprite)) << inline_sprite;

    const AudioControl& audio = *AudioControl::Instance;
    const std::vector<AudioControl::Clip> clips = audio.AllClips();
    EXPECT_GE(clips.size(), 17u + 3u * 2u) << "17 clips and at least two of each array";
    for (const auto& clip : clips) {
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->frames(), 0u) << clip->name();
    }
    for (const auto* list : {&audio.punches, &audio.male_yells, &audio.female_yells})
        EXPECT_GE(list->size(), 2u);
    for (std::string_view song : AudioControl::songs) {
        auto clip = hw::LoadClip(AudioControl::MusicAddress(song));
        ASSERT_TRUE(clip) << song;
        EXPECT_GE(clip->length(), 60.0) << song;
    }
    EXPECT_FALSE(logs.contains(hw::log::Level::Warning, "")) << "no asset warned on the way";
}

// The sound effects stay in memory from one level to the next through the clip cache alone:
// together they fit its budget, so that no level set-up makes one of them again.
TEST(LevelAssets, EverySoundEffectFitsTheKeptClipsTogether) {
    hw::Harness harness;
    hw::ClipSynthesis lengths_only;
    lengths_only.silent = true;
    hw::set_clip_synthesis(lengths_only);
    size_t bytes = 0, effects = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(hw::assets_root())) {
        if (entry.path().extension() != ".sfx") continue;
        const auto clip = hw::load_clip_file(entry.path(), entry.path().stem().string());
        ASSERT_TRUE(clip) << entry.path();
        // A silent clip holds no samples but has the channels the sound is made with.
        bytes += clip->frames() * static_cast<size_t>(clip->channels()) * sizeof(int16_t);
        effects++;
    }
    EXPECT_GT(effects, 50u);
    EXPECT_LE(bytes, hw::kKeptClipBytes) << effects << " effects";
}
