/*
 * Gives level tests a headless run of the main game scene, set up as if started from the menu,
 * with shortcuts to its controllers. The constructor clears static state and launch options,
 * creates the harness, and sets the level number and preference before it loads the scene. Tests
 * then step frames, usually through UntilIntro() first.
 */
#pragma once
#include <memory>

#include "engine/headless/harness.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frontend/launch_options.h"
#include "game/level/dev_control.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/mapgen/map_control.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/main_game_scene.h"
#include "game/visuals/color_scheme_controller.h"

namespace level_test {

// A fresh process with the level scene of `level` loaded as a normal run.
class LevelScene {
public:
    explicit LevelScene(int level, bool autopilot = false) {
        ResetLevelStatics();
        LaunchOptions::Reset();
        LaunchOptions::Current().autopilot = autopilot;
        harness = std::make_unique<hw::Harness>();
        RegisterGameScenes();
        DevControl::launched_from_menu = true;
        GameController::level_number = level;
        hw::PlayerPrefs::Instance().SetInt("curr_level", level);
        // A failed load does not throw; it is only kept in this flag.
        loaded = harness->load("4-MainGame");
    }
    ~LevelScene() {
        // The scene goes first, so that its objects are destroyed before the statics are reset for
        // the next test.
        harness.reset();
        ResetLevelStatics();
        LaunchOptions::Reset();
    }

    // These dereference static instances, so they are valid only once the loaded scene has created
    // its controllers.
    GameController& gc() const { return *GameController::Instance; }
    GUIController& gui() const { return *GUIController::Instance; }
    mapControl& map() const { return *mapControl::Instance; }

    // Frames until the intro screens are up (map and characters exist by then).
    bool UntilIntro() {
        return harness->run_until(
            [] {
                return GUIController::Instance->curr_begin_button_context ==
                       begin_button_context::store_intro;
            },
            2.0);
    }

    std::unique_ptr<hw::Harness> harness;
    bool loaded = false;
};

}  // namespace level_test
