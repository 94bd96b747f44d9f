/*
 * Loads the main game scene at a chosen test level and runs it in a harness until the intro or
 * open play. Check `loaded` before using the waits or accessors, which dereference the scene's
 * singletons.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/headless/harness.h"
#include "engine/headless/quick_sound_assets.h"
#include "game/level/dev_control.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/level/level_status.h"
#include "game/mapgen/map_control.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/main_game_scene.h"

namespace level_test {

// The level scene opened directly, as a development start does.
struct DevStart {
    explicit DevStart(int test_level, std::optional<std::string> map_file = std::nullopt) {
        ResetLevelStatics();
        // Set before the load, so that the scene finds both options when it starts.
        DevControl::dev_test_level = test_level;
        DevControl::map_file = std::move(map_file);
        harness = std::make_unique<hw::Harness>();
        RegisterGameScenes();
        loaded = harness->load("4-MainGame");
    }
    ~DevStart() {
        // The scene goes first, while the statics its objects may use are still in place.
        harness.reset();
        ResetLevelStatics();
    }
    bool UntilIntro() {
        return harness->run_until(
            [] {
                return GUIController::Instance->curr_begin_button_context !=
                       begin_button_context::unknown;
            },
            2.0);
    }
    // Presses the begin button through the intro pages until the store is open for play.
    bool UntilRunning() {
        if (!UntilIntro()) return false;
        GameController& gc = *GameController::Instance;
        return harness->run_until(
            [&gc] {
                // The condition is tested repeatedly, so one wait passes several pages, pressing
                // only while the button accepts it.
                if (GUIController::Instance->can_click_begin_button) gc.PressBeginGameplay();
                return gc.curr_level_status == level_status::RUNNING;
            },
            20.0);
    }
    mapControl& map() const { return *mapControl::Instance; }
    DevControl& dev() const { return *DevControl::Instance; }

    // Declared before `harness`, so it is built earlier and outlives it.
    hw::QuickSoundAssets sounds;
    std::unique_ptr<hw::Harness> harness;
    bool loaded = false;
};

}  // namespace level_test
