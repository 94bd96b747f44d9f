#pragma once
#include <glm/vec2.hpp>

#include "engine/headless/harness.h"
#include "engine/headless/quick_sound_assets.h"
#include "engine/platform/window_mode.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/fast_start.h"
#include "game/frontend/launch_options.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/main_game_scene.h"
#include "support/shots_language.h"

// The game's scenes started as on a computer (whose settings switch the window) at one screen
// size, with short sounds, for tests that draw the front end.
struct FrontEndRun {
    explicit FrontEndRun(glm::ivec2 size) {
        UseShotsLanguage();
        RegisterGameScenes();
        FastStart::Launch();
        hw::WindowMode::SetSwitch([](bool) {});
        hw::Ui::set_screen_size(size);
    }

    // Before anything else is made: what an earlier run left goes.
    struct Resets {
        Resets() {
            ResetLevelStatics();
            LaunchOptions::Reset();
        }
    } resets;
    hw::QuickSoundAssets quick_sounds;
    hw::Harness harness;
};
