#pragma once
#include <memory>

#include "engine/headless/harness.h"
#include "engine/headless/quick_sound_assets.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/actors/autopilot_player.h"
#include "game/actors/humanoid.h"
#include "game/frontend/launch_options.h"
#include "game/level/dev_control.h"
#include "game/level/game_controller.h"
#include "game/level/gui_controller.h"
#include "game/mapgen/map_control.h"
#include "game/scenes/game_scenes.h"
#include "game/scenes/main_game_scene.h"
#include "game/visuals/color_scheme_controller.h"
#include "support/shots_language.h"

namespace level_test {

// A fresh process with the level scene of `level` loaded as a normal run.
class LevelScene {
public:
    explicit LevelScene(int level, bool autopilot = false, bool real_sounds = false) {
        if (!real_sounds) quick_sounds = std::make_unique<hw::QuickSoundAssets>();
        ResetLevelStatics();
        LaunchOptions::Reset();
        LaunchOptions::Current().autopilot = autopilot;
        harness = std::make_unique<hw::Harness>();
        UseShotsLanguage();
        RegisterGameScenes();
        DevControl::launched_from_menu = true;
        GameController::level_number = level;
        hw::PlayerPrefs::Instance().SetInt("curr_level", level);
        loaded = harness->load("4-MainGame");
    }
    ~LevelScene() {
        harness.reset();
        quick_sounds.reset();
        ResetLevelStatics();
        LaunchOptions::Reset();
    }

    GameController& gc() const { return *GameController::Instance; }
    GUIController& gui() const { return *GUIController::Instance; }
    mapControl& map() const { return *mapControl::Instance; }

    // Frames until the first intro screen is up (map and characters exist by then).
    bool UntilIntro() {
        return harness->run_until(
            [] {
                return GUIController::Instance->curr_begin_button_context !=
                       begin_button_context::unknown;
            },
            2.0);
    }

    // Frames until the store is open for play; the presses that get it there are the caller's.
    bool UntilRunning(double seconds) {
        return harness->run_until(
            [] { return GameController::Instance->curr_level_status == level_status::RUNNING; },
            seconds);
    }

    // Presses the begin button on every page that offers it until the store is open for play.
    bool PressOnUntilRunning(double seconds) {
        return harness->run_until(
            [] {
                if (GUIController::Instance->can_click_begin_button)
                    GameController::Instance->PressBeginGameplay();
                return GameController::Instance->curr_level_status == level_status::RUNNING;
            },
            seconds);
    }

    // Takes the autopilot's brain off the player, so that the keys alone drive it while the
    // autopilot still presses the screens' buttons.
    void PlayerByHand() {
        if (auto* brain = gc().player_humanoid->game_object().get_component<AutopilotPlayer>())
            harness->scene().destroy(brain);
    }

    // Presses the begin button through the lore and new-challenger pages, as a player would,
    // until the store splash is up.
    bool UntilStoreSplash() {
        if (!UntilIntro()) return false;
        GUIController& g = gui();
        return harness->run_until(
            [&g] {
                if (g.curr_begin_button_context == begin_button_context::store_intro) return true;
                if (g.can_click_begin_button) GameController::Instance->PressBeginGameplay();
                return false;
            },
            8.0);
    }

    std::unique_ptr<hw::QuickSoundAssets> quick_sounds;
    std::unique_ptr<hw::Harness> harness;
    bool loaded = false;
};

}  // namespace level_test
