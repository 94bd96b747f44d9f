#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/headless/harness.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/resources.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/intro_control.h"
#include "game/frontend/launch_options.h"
#include "game/frontend/settings_control.h"
#include "game/level/instructions_ctr.h"
#include "game/scenes/main_game_scene.h"
#include "game/shop/playerselectcontrol.h"
#include "support/front_end_run.h"
#include "support/gl_fixture.h"
#include "support/screen_shapes.h"
#include "support/shots_folder.h"

using FrontEndShots = GlTest;

// For a look by eye: HW_FRONT_END_SHOTS=DIR saves the menu, its settings pages, the character
// select with each starting character, each how-to-play page and the intro's title card and slides,
// at 16:9, at the phone shape and at the tablet shape, as DIR/<shape>_<screen>.png.
TEST_F(FrontEndShots, SavesTheFrontEndScreens) {
    HW_SHOTS_FOLDER_OR_SKIP(dir, "HW_FRONT_END_SHOTS");
    for (const ScreenShape& shape : ShotShapes()) {
        const std::filesystem::path recordings = hw::assets_root() / "sfx/narrate";
        FrontEndRun run(shape.size);
        hw::Harness& harness = run.harness;
        hw::RenderTarget target(shape.size.x, shape.size.y);
        hw::SceneRenderer scene_renderer(*renderer);
        auto save = [&](const std::string& name) {
            harness.frames(2);
            scene_renderer.render(harness.scene(), shape.size, &target);
            EXPECT_TRUE(renderer->read_back(&target).save_png(
                dir / (std::string(shape.name) + "_" + name + ".png")));
        };
        // The keys' focus after each of these presses, on whatever buttons they reach.
        auto save_focus = [&](const std::string& name, std::vector<hw::UiKey> keys) {
            for (size_t i = 0; i < keys.size(); i++) {
                hw::UiInputFrame f;
                f.keys.push_back({keys[i], {}});
                hw::Ui::events().push(std::move(f));
                harness.frames(1);
                save(name + "_focus_" + std::to_string(i));
            }
        };
        auto open = [&](const char* scene) {
            ASSERT_TRUE(harness.load(scene));
            // The curtain lifts and the characters' items arrive.
            harness.seconds(1.0);
        };

        open("1-Menu");
        save("menu");
        using K = hw::UiKey;
        save_focus("menu", {K::Down, K::Up, K::Down, K::Right, K::Down});
        SettingsControl& settings = *SettingsControl::Instance;
        settings.OpenSettings();
        save("settings_main");
        save_focus("settings_main", {K::Down, K::Down, K::Down, K::Down});
        settings.PressLanguage();
        save("settings_language");
        settings.PressBack();
        settings.PressKeyBindings();
        save("settings_key_bindings");
        settings.PressCloseSettings();
        settings.ShowPopupDebug();
        save("settings_debug");
        settings.PressCloseSettings();
        open("2-Characterselect");
        for (int i = 0; i < 6; i++) {
            if (i > 0) playerselectcontrol::Instance->press_character_change(1);
            harness.seconds(0.5);
            save("character_" + std::to_string(i));
        }
        save_focus("character", {K::Down, K::Right, K::Down, K::Down});
        open("3-Instructions");
        for (int page = 0; page <= instructions_ctr::kLastPage; page++) {
            if (page > 0) instructions_ctr::Instance->press_being();
            save("howto_" + std::to_string(page));
        }
        save_focus("howto", {K::Down, K::Left});
        // The real recordings, so that each slide stays as long as in the game; the slides in
        // English, in the longest captions (Italian) and with the most accents (Vietnamese).
        const std::filesystem::path narrate = hw::assets_root() / "sfx/narrate";
        for (const auto& entry : std::filesystem::directory_iterator(recordings)) {
            std::filesystem::remove(
                std::filesystem::path(narrate / entry.path().filename()).replace_extension(".sfx"));
            std::filesystem::copy_file(entry.path(), narrate / entry.path().filename());
        }
        // A language asked for by HW_SHOTS_LANG alone.
        const char* asked = std::getenv("HW_SHOTS_LANG");
        const std::vector<std::string> languages =
            asked && *asked ? std::vector<std::string>{asked}
                            : std::vector<std::string>{"english", "italian", "vietnamese"};
        for (const std::string& lang : languages) {
            hw::PlayerPrefs::Instance().SetString("lang", lang);
            hw::PlayerPrefs::Instance().SetInt("detect_language_initial2", 1);
            const std::string prefix =
                lang == "english" || languages.size() == 1 ? "intro_" : "intro_" + lang + "_";
            open("99-Intro");
            save(prefix + "title");
            for (int slide = 0; slide < 6; slide++) {
                const std::string sprite = "intro_slide_" + std::to_string(slide);
                ASSERT_TRUE(harness.run_until(
                    [&] {
                        return IntroControl::Instance &&
                               IntroControl::Instance->main_img->sprite == sprite;
                    },
                    30.0));
                // The caption typed out, the picture on its way.
                harness.seconds(3.0);
                save(prefix + "slide_" + std::to_string(slide));
            }
        }
    }
    ResetLevelStatics();
    LaunchOptions::Reset();
}
