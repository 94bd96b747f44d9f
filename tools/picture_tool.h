#pragma once
// What the tools that shoot pictures of the game share: a hidden window to draw in and a level
// loaded as a run from the menu would load it.
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <utility>

#include "engine/headless/harness.h"
#include "engine/platform/player_prefs.h"
#include "engine/render/gl_window.h"
#include "game/frontend/launch_options.h"
#include "game/level/dev_control.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/main_game_scene.h"

// The folder `out` made, and a hidden window whose context the renderer draws in; null when no
// context opens.
inline std::unique_ptr<hw::GlWindow> OpenPictureWindow(const std::filesystem::path& out) {
    std::filesystem::create_directories(out);
    hw::GlWindowOptions options;
    options.hidden = true;
    return hw::GlWindow::create(options);
}

// A fresh harness with `level` loaded, its preferences set to `prefs` before the load, waiting
// at its first screen for a press; null (said why) when the level never gets there.
inline std::unique_ptr<hw::Harness> OpenLevelForPictures(
    int level, std::initializer_list<std::pair<const char*, int>> prefs = {}) {
    ResetLevelStatics();
    LaunchOptions::Reset();
    auto harness = std::make_unique<hw::Harness>();
    RegisterGameScenes();
    DevControl::launched_from_menu = true;
    GameController::level_number = level;
    hw::PlayerPrefs::Instance().SetInt("curr_level", level);
    for (const auto& [key, value] : prefs) hw::PlayerPrefs::Instance().SetInt(key, value);
    const bool ready =
        harness->load("4-MainGame") &&
        harness->run_until(
            [] {
                return GUIController::Instance && GUIController::Instance->can_click_begin_button;
            },
            20);
    if (!ready) {
        std::fprintf(stderr, "level %d never showed its first screen\n", level);
        return nullptr;
    }
    return harness;
}
