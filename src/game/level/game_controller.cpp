/*
 * Runs one store level from loading to leaving. start() picks the level and loads the colour
 * scheme, whose callback starts the poster and, a frame later, the store, the characters and the
 * music; the music's answer or a timeout opens the intro. The intro's countdown sets
 * curr_level_status to RUNNING, which lets update() pass player input on and starts the store
 * clock. When the clock runs out, TimeUp() closes the level, and the round-end buttons lead
 * through the rating windows to the shop or the menu. Most steps are routines or callbacks, so the
 * flags and handles they share decide what may still happen.
 */
#include "game/level/game_controller.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/asset_loader.h"
#include "engine/platform/device_kind.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/random.h"
#include "engine/platform/resources.h"
#include "engine/render/camera_component.h"
#include "engine/render/texture.h"
#include "engine/render/texture_store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/text/text_case.h"
#include "engine/ui/ui_system.h"
#include "game/actors/ai_scr.h"
#include "game/actors/ai_scr_utils.h"
#include "game/actors/cashier_line.h"
#include "game/actors/humanoid.h"
#include "game/boss/boss_control.h"
#include "game/consent/popup_control.h"
#include "game/consent/rate_app_control.h"
#include "game/cosmetics/human_model.h"
#include "game/cosmetics/loadout_manager.h"
#include "game/frontend/audio_control.h"
#include "game/frontend/transitions_control.h"
#include "game/frontend/translation_control.h"
#include "game/level/dev_control.h"
#include "game/level/gui_controller.h"
#include "game/level/key_binding_manager.h"
#include "game/level/level_progression.h"
#include "game/level/pc_detector.h"
#include "game/level/store_clock_text.h"
#include "game/level/store_names.h"
#include "game/level/virtual_button.h"
#include "game/level/virtual_joystick.h"
#include "game/mapgen/map_control.h"
#include "game/shop/shop_control.h"
#include "game/visuals/color_scheme_controller.h"
#include "game/visuals/store_graphic_generator.h"

namespace {

hw::PlayerPrefs& Prefs() {
    return hw::PlayerPrefs::Instance();
}

// The rivals of one store: how many run at each of three speeds, the wander chance handed to
// chance_AI_wander, and a factor on their speeds. The player's own speed does not use the factor.
struct ShopperBand {
    int fast, medium, slow;
    float chance_wander;
    float a;
};

// The three counts of each band add up to ten, so a change to one count needs a matching change in
// another to keep the row at eleven with the player.
ShopperBand BandFor(difficulty d) {
    switch (d) {
        case difficulty::easy:
            return {2, 5, 3, 0.3f, 1.0f};
        case difficulty::normal:
            return {5, 3, 2, 0.22f, 1.0f};
        case difficulty::hard:
            return {7, 2, 1, 0.12f, 1.0f};
        case difficulty::very_hard:
            return {8, 2, 0, 0.0f, 1.1f};
        case difficulty::extremely_hard:
            return {9, 1, 0, 0.0f, 1.2f};
    }
    // Reached for a value outside the enum, which is then played with the easy band.
    return {2, 5, 3, 0.3f, 1.0f};
}

// Gives null both for a missing object and for one without an animation, so callers need a single
// test.
hw::Animation* AnimationOf(hw::GameObject* object) {
    return object ? object->get_component<hw::Animation>() : nullptr;
}

}  // namespace

// Level 1 is also what start() falls back on when no level is stored, because it passes
// level_number as the default.
void GameController::ResetStatics() {
    level_number = 1;
    collect_required = 0;
    lastLoadedSpriteHandle.reset();
}

// ---- Level start chain ----

void GameController::start() {
    // A normal run takes the level from the preferences and writes a corrected value back; a
    // development start neither reads nor changes the stored level.
    if (DevControl::launched_from_menu) {
        level_number = Prefs().GetInt("curr_level", level_number);
        if (level_number == 0) {
            level_number = 1;
            Prefs().SetInt("curr_level", 1);
        } else if (level_number < 1 || level_number > LevelProgression::kMaxLevel) {
            // Zero was dealt with above, so the lower case here means a negative number: a stored
            // -3 becomes 1, and anything above kMaxLevel becomes kMaxLevel.
            const int kept = level_number < 1 ? 1 : LevelProgression::kMaxLevel;
            hw::log::warning("The stored level " + std::to_string(level_number) +
                             " is out of range; playing level " + std::to_string(kept));
            level_number = kept;
            Prefs().SetInt("curr_level", kept);
        }
    } else {
        level_number = DevControl::dev_test_level == -1 ? 1 : DevControl::dev_test_level;
    }
    if (joystick) joystick->Init();
    player_input_.joystick = joystick;
    player_input_.bindings = KeyBindingManager::Instance;
    player_input_.button_collect = button_collect;
    player_input_.button_punch = button_punch;
    player_input_.button_ram = button_ram;
    player_input_.button_throw_tp = button_throw_tp;
    // The input reader gets a callback rather than the GUI itself, so the decision to show the key
    // bindings stays in TryEnableKeyBindings().
    player_input_.TryEnableKeyBindings = [this] { TryEnableKeyBindings(); };
    GUIController* gui = GUIController::Instance;
    if (gui) {
        gui->ResetGUI();
        GUIController::SetActive(gui->loading_spinner, true);
    }
    // Holds the camera at the start of its intro clip while the store loads; the clip itself is
    // played later by TypicalIntroAnimationCoroutine().
    SampleFirstFrameOfCameraAnimation();
    if (gui) {
        GUIController::SetText(gui->text_GUI_hoarded,
                               TranslationControl::TranslateMainGame("Hoarded:"));
        // The sentence is translated whole with 999 standing in for the number, so a language can
        // place the number where it likes. Level 12 reads "Store #12" in English.
        GUIController::SetText(
            gui->GUI_levelnumber,
            TranslationControl::ReplaceNumber(TranslationControl::TranslateMainGame("Store #999"),
                                              std::to_string(level_number)));
    }
    AudioControl::PrefetchLevelMusic(level_number);
    // Built from the level number, so it must come after the range checks above. The difficulty
    // choice gets it first and GenerateMap() later; keep that order, or a level number may no
    // longer give the same store.
    level_rand.emplace(level_number);
    store_difficulty = LevelProgression::GetStoreDifficulty(level_number, *level_rand);
    // The name and motto must be set before the colour scheme is asked for, since its callback can
    // lead to GeneratePosterSprite(), which draws both.
    LoadStoreName();
    if (auto* colors = game_object().get_component<ColorSchemeController>())
        colors->LoadColorScheme([this] { OnColorSchemeLoaded(); });
    else
        hw::log::error("The level controller has no colour scheme controller");
}

void GameController::LoadStoreName() {
    const std::string lang = Prefs().GetString("lang");
    const std::string resource = StoreNames::ResourceName(lang);
    std::optional<std::string> text = hw::Resources::Load(resource);
    if (!text) {
        // Without the name list the level still goes on, with store_name and store_motto left as
        // they were.
        hw::log::warning("Could not load 'grocery store names.txt' from Resources.");
        return;
    }
    const StoreNameAndMotto names =
        StoreNames::ForLevel(level_number, text, &TranslationControl::TranslateMainGame,
                             [](std::string_view s) { return hw::to_upper_utf8(s); });
    store_name = names.store_name;
    store_motto = names.store_motto;
}

// Second link of the start chain. The poster and the store are started independently, so a slow or
// failed poster does not hold up the level.
void GameController::OnColorSchemeLoaded() {
    // The store stands on its background colour (the gradient picture joins it on screen).
    if (main_camera_child && ColorSchemeController::Instance)
        if (auto* lens = main_camera_child->get_component<hw::CameraComponent>())
            lens->settings.clear_color = ColorSchemeController::Instance->curr_scheme.camera_bg_col;
    // The poster is only ever seen: a run that draws nothing goes without it.
    if (hw::engine().frames_drawn()) LoadPoster();
    start_routine(BuildStoreNextFrame());
}

hw::Routine GameController::BuildStoreNextFrame() {
    // A kept poster comes a frame later and a drawn one many frames later: the store is built
    // after the first either way, so that the level plays the same whether the poster was kept.
    co_await hw::next_frame();
    BuildStore();
}

// Looks for a ready-made poster for this level and language first and has one drawn when there is
// none or it fails to load. Each path ends in FallBackSpriteComplete().
void GameController::LoadPoster() {
    // The handle holds the address of the poster loaded last, which is given back before another
    // is asked for.
    if (lastLoadedSpriteHandle) {
        hw::AssetLoader::get().release(*lastLoadedSpriteHandle);
        lastLoadedSpriteHandle.reset();
    }
    const std::string address =
        LevelProgression::PosterAddress(level_number, Prefs().GetString("lang"));
    if (!hw::AssetLoader::get().exists(address)) {
        GeneratePosterSprite();
        return;
    }
    // Noted before the load answers, so the next LoadPoster() can release the address whichever
    // way the callback goes.
    lastLoadedSpriteHandle = address;
    hw::AssetLoader::get().load<GuiPicture>(
        address, [this](std::shared_ptr<GuiPicture> picture, const std::string& error) {
            if (!picture) {
                hw::log::warning("Store poster did not load (" + error + "); generating one");
                GeneratePosterSprite();
                return;
            }
            FallBackSpriteComplete(std::move(picture));
        });
}

void GameController::GeneratePosterSprite() {
    StoreGraphicGenerator* generator = StoreGraphicGenerator::Instance;
    if (!generator) {
        hw::log::error("No store graphic generator in the level scene; the store has no poster");
        // Reports the missing poster through the same end point as a finished one, which then
        // clears poster_picture and publishes nothing.
        FallBackSpriteComplete(nullptr);
        return;
    }
    generator->GenerateSprite(store_name, store_motto, [this](std::shared_ptr<const GuiPicture> p) {
        FallBackSpriteComplete(std::move(p));
    });
}

// Common end of the loaded and the drawn poster. It publishes the picture twice, once as it is for
// the screens and once flattened onto white for the boards, then hands the names to whoever shows
// them.
void GameController::FallBackSpriteComplete(std::shared_ptr<const GuiPicture> sprite) {
    poster_picture = sprite;
    if (!sprite) return;
    // The intro splash, the level-end screen and the store's posters draw it by this name.
    hw::publish_sprite(kPosterSprite, sprite->width, sprite->height, sprite->rgba);
    // The store's poster boards are paper: the poster's clear parts show white there.
    // Nearly every pixel is opaque or clear; only the edges between need the blend.
    std::vector<uint8_t> paper(sprite->rgba);
    // Steps through the pixels four bytes at a time, with alpha last; the i + 3 bound keeps an
    // incomplete pixel at the end from being read.
    for (size_t i = 0; i + 3 < paper.size(); i += 4) {
        const int a = paper[i + 3];
        if (a == 255) continue;
        if (a == 0) {
            // A clear pixel may hold any colour, so all four bytes are set, which gives opaque
            // white.
            std::fill_n(paper.begin() + static_cast<std::ptrdiff_t>(i), 4, uint8_t{255});
            continue;
        }
        // Blends each colour over white by its alpha. A channel of 100 at alpha 128 gives (100 *
        // 128 + 255 * 127) / 255 = 177. The sum is done in int, since it would not fit in a byte.
        for (size_t c = 0; c < 3; c++)
            paper[i + c] = static_cast<uint8_t>((paper[i + c] * a + 255 * (255 - a)) / 255);
        // The colour now includes the white behind it, so the pixel must become opaque or it would
        // be blended a second time when drawn.
        paper[i + 3] = 255;
    }
    hw::publish_sprite(kPaperPosterSprite, sprite->width, sprite->height, std::move(paper));
    if (GUIController* gui = GUIController::Instance) {
        for (hw::Image* shown : {gui->store_graphic, gui->round_end_store_icon}) {
            if (!shown) continue;
            shown->sprite = kPosterSprite;
            shown->set_enabled(true);
        }
    }
    // The boards take the poster once it is there, also when the store was built before it.
    if (mapControl* map = mapControl::Instance) {
        map->mat_posters = kPaperPosterSprite;
        map->UsePosterPictureOnBoards();
    }
}

// Third link of the start chain. The music is asked for last, because its answer opens the intro,
// and by then the characters have to be in place.
void GameController::BuildStore() {
    if (mapControl* map = mapControl::Instance)
        map->GenerateMap(*level_rand);
    else
        hw::log::error("The level scene has no store grid");
    CreateHumanoids();
    // Cleared before the load is asked for: an answer that came at once would otherwise be wiped
    // out, and the intro would be opened again after the timeout.
    music_reported_ = false;
    if (AudioControl* audio = AudioControl::Instance)
        audio->LoadLevelMusic([this] { OnMusicLoaded(); });
    start_routine(WaitForLevelMusic());
}

hw::Routine GameController::WaitForLevelMusic() {
    // A level without its music still opens: the intro follows when the load has not answered in
    // time (it never answers when it fails).
    const double give_up = hw::Time::time() + (AudioControl::Instance ? kMusicWaitSeconds : 0.0);
    co_await hw::wait_until(
        [this, give_up] { return music_reported_ || hw::Time::time() >= give_up; });
    if (!music_reported_) {
        if (AudioControl::Instance)
            hw::log::warning("Level music did not load; the level goes on without it");
        // Takes the place of the missing answer. If the real one arrives later, music_reported_
        // turns it away.
        OnMusicLoaded();
    }
}

void GameController::OnMusicLoaded() {
    // Both the music callback and the timeout end up here; the first one opens the intro and the
    // other does nothing, so the intro is not restarted under the player.
    if (music_reported_) return;
    music_reported_ = true;
    if (GUIController* gui = GUIController::Instance) {
        GUIController::SetActive(gui->loading_spinner, false);
        gui->ShowIntro();
    }
}

void GameController::SampleFirstFrameOfCameraAnimation() {
    if (hw::Animation* anim = AnimationOf(main_camera_parent)) anim->sample("intro-anm", 0.0);
}

// ---- Intro ----

void GameController::PressBeginGameplay() {
    // One button serves the whole intro, and the GUI's context says what a press means: reveal the
    // challenger, go on to the store splash, or start the opening animation.
    GUIController* gui = GUIController::Instance;
    if (!gui || !gui->can_click_begin_button) return;
    switch (gui->curr_begin_button_context) {
        case begin_button_context::new_challenger_approaches_reveal:
            gui->RevealNewChallenger();
            break;
        case begin_button_context::new_challenger_approaches_continue:
        case begin_button_context::lore:
            gui->ShowIntroStoreSplash();
            break;
        case begin_button_context::store_intro:
            GUIController::SetActive(gui->intro_store_splash, false);
            // Closes the button before the animation starts, so a second press returns at the top
            // instead of starting another countdown.
            gui->can_click_begin_button = false;
            gui->curr_begin_button_context = begin_button_context::unknown;
            if (BossControl* boss = BossControl::Instance; boss && boss->HasBoss())
                boss->ShowBossIntro();
            else
                ShowTypicalIntroAnimation();
            break;
        case begin_button_context::unknown:
            break;
    }
}

// Runs two routines side by side: the flashing clock and the timed intro sequence.
void GameController::ShowTypicalIntroAnimation() {
    FlashIntroTime();
    start_routine(TypicalIntroAnimationCoroutine());
}

void GameController::FlashIntroTime() {
    start_routine(flash_intro_time());
}

void GameController::CountDownTilTimeOpen(int t_max) {
    start_routine(count_down_time_til_open(t_max));
}

// The timeline in seconds: 0 camera and canvas clips, 1 alarm and countdown, 2 music, 6 camera
// handed to the player. The countdown of 6200 ms began at 1, so the store opens at about 7.2,
// shortly after the camera has changed over. Changing one wait shifts everything after it.
hw::Routine GameController::TypicalIntroAnimationCoroutine() {
    if (hw::Animation* anim = AnimationOf(main_camera_parent)) {
        anim->stop();
        anim->play();
    }
    GUIController* gui = GUIController::Instance;
    if (gui) {
        GUIController::SetText(gui->intro_time_text, Get6amStr(false));
        if (auto* bg =
                gui->intro_time_text_bg
                    ? gui->intro_time_text_bg->game_object().get_component<hw::RectTransform>()
                    : nullptr)
            bg->set_width(242.0f);
    }
    PlayCanvasClip("intro-gui-anm");
    co_await hw::wait_seconds(1.0);
    AudioControl::PlayOneShot(&AudioControl::clip_alarm_clock, 0.25f, 1.0f);
    CountDownTilTimeOpen(6200);
    co_await hw::wait_seconds(1.0);
    if (AudioControl* audio = AudioControl::Instance) audio->PlayLoadedMusic();
    co_await hw::wait_seconds(4.0);
    // The clip has to let go of the camera first; from CamOverPlayers() on, fixed_update() moves
    // it.
    if (hw::Animation* anim = AnimationOf(main_camera_parent)) anim->stop();
    CamOverPlayers();
    co_await hw::wait_seconds(1.5);
}

// Switches the clock text between its two forms every half second. The loop has no end of its own
// and goes on after opening, when display_7am makes it show seven instead of six.
hw::Routine GameController::flash_intro_time() {
    bool on = true;
    for (;;) {
        co_await hw::wait_seconds(0.5);
        if (GUIController* gui = GUIController::Instance)
            GUIController::SetText(gui->intro_time_text,
                                   display_7am ? Get7amStr(!on) : Get6amStr(!on));
        on = !on;
    }
}

std::string GameController::Get6amStr(bool on) {
    return StoreClockText::SixAm(Prefs().GetString("lang"), on);
}

std::string GameController::Get7amStr(bool on) {
    return StoreClockText::SevenAm(Prefs().GetString("lang"), on);
}

// Counts down t_max milliseconds and then opens the store. The rest is worked out from a
// stopwatch, not by adding up the waits, so slow frames do not lengthen it: 1700 ms into 6200
// leaves 4.5 s.
hw::Routine GameController::count_down_time_til_open(int t_max) {
    const std::string text = TranslationControl::TranslateMainGame("Store opens in 999");
    hw::Stopwatch stopwatch;
    stopwatch.start();
    GUIController* gui = GUIController::Instance;
    for (;;) {
        const float remaining =
            static_cast<float>(t_max - stopwatch.elapsed_milliseconds()) / 1000.0f;
        if (remaining > 0.0f) {
            if (gui)
                GUIController::SetText(gui->time_til_open_text,
                                       TranslationControl::ReplaceNumber(
                                           text, StoreClockText::FourDecimals(remaining) + " s"));
            co_await hw::wait_seconds(0.02);
            continue;
        }
        // The moment of opening. Until now update() has returned early, so collecting, punching,
        // ramming and throwing through it were not possible.
        curr_level_status = level_status::RUNNING;
        display_7am = true;
        if (gui) {
            GUIController::SetText(gui->time_til_open_text,
                                   TranslationControl::ReplaceNumber(text, "0.0000 s"));
            GUIController::SetText(gui->intro_time_text, Get7amStr(true));
            if (hw::Animation* flash = AnimationOf(gui->flash_text_seven)) flash->play();
        }
        AudioControl::PlayOneShot(&AudioControl::clip_crowd_yelling, 1.0f, 1.0f);
        // The handles are kept so that OnLevelEnded() can stop these routines.
        countdown = start_routine(Countdown());
        random_yelling = start_routine(RandomYelling());
        if (Prefs().GetInt("auto_roll_collection") == 1)
            auto_collect = start_routine(AutoCollect());
        // The camera was eased in slowly with 2.0 since CamOverPlayers(); from here it has to keep
        // up with a running player.
        cam_lerp_speed = 7.4f;
        // In a development start only the player may move. The other characters have no ai_scr
        // there either, as create_humanoid() adds it in normal runs only.
        for (hw::GameObject* o : ALL_HUMANS_)
            if (auto* h = o->get_component<humanoid>())
                if (DevControl::launched_from_menu || h == player_humanoid) h->input_enabled = true;
        co_return;
    }
}

// ---- Store clock ----

hw::Routine GameController::Countdown() {
    // The 75 seconds of a round, again measured by stopwatch. Whole seconds are cut off, so 60.4 s
    // gone leaves 15 and turns the text to the alarm colour. Looking twice a second keeps each
    // shown second close to the real one.
    hw::Stopwatch stopwatch;
    stopwatch.start();
    for (;;) {
        const int remaining = 75 - static_cast<int>(stopwatch.elapsed_milliseconds() / 1000);
        GUIController* gui = GUIController::Instance;
        if (gui && gui->time_remaining_text && remaining <= 15)
            gui->time_remaining_text->color = gui->alarm_time_color;
        if (remaining <= 0) {
            if (gui) GUIController::SetText(gui->time_remaining_text, "0:00");
            // Emptied before TimeUp(), because OnLevelEnded() stops the handles that are still set
            // and this routine is the one running at that moment.
            countdown = {};
            // A development start stays open after the clock has reached 0:00.
            if (DevControl::launched_from_menu) TimeUp();
            co_return;
        }
        if (gui)
            GUIController::SetText(gui->time_remaining_text, StoreClockText::Remaining(remaining));
        co_await hw::wait_seconds(0.5);
    }
}

hw::Routine GameController::RandomYelling() {
    co_await hw::wait_seconds(5.0);
    for (;;) {
        co_await hw::wait_seconds(hw::Random::Range(1.25f, 1.75f));
        if (!player_humanoid) continue;
        // Read anew in each round, since the player has moved during the wait.
        const glm::vec3 player = player_humanoid->game_object().position();
        for (hw::GameObject* o : ALL_HUMANS_) {
            auto* h = o->get_component<humanoid>();
            if (!h || h == player_humanoid) continue;
            if (glm::distance(o->position(), player) >= 2.5f) continue;
            using style = humanoid::mob_style_T;
            if (h->mob_style != style::hoarder && h->mob_style != style::minion_senior &&
                h->mob_style != style::minion_child)
                continue;
            AudioControl* audio = AudioControl::Instance;
            if (h->mob_style != style::hoarder) {
                BossControl* boss = BossControl::Instance;
                // Minions yell with the sound named in the boss data. Without a boss or an entry
                // the round stays silent, but it is still used up by the break below.
                const auto yell =
                    boss ? BossDefinition::Get(boss->boss_data, "Minion Yell Sfx") : std::nullopt;
                if (audio && yell) audio->PlayRandomMinionYell(*yell, o->position());
                break;
            }
            if (audio) {
                // The gender was copied from the loadout in create_humanoid(); any other text
                // gives no yell.
                if (h->gender == "male") audio->PlayRandomMaleYell(o->position());
                if (h->gender == "female") audio->PlayRandomFemaleYell(o->position());
            }
            break;
        }
    }
}

// Tries to collect about five times a second for players who turned on auto_roll_collection.
// OnLevelEnded() stops it.
hw::Routine GameController::AutoCollect() {
    for (;;) {
        co_await hw::wait_seconds(0.2);
        AttemptCollect();
    }
}

void GameController::AttemptCollect() {
    if (player_humanoid) player_humanoid->attempt_collect();
}

// ---- Player input ----

void GameController::update() {
    // Input counts only between opening and level end. The reader is not even asked before that,
    // and player_humanoid is null until CreateHumanoids() has run.
    if (!player_humanoid || curr_level_status != level_status::RUNNING) return;
    const PlayerInputFrame input = player_input_.Read();
    player_humanoid->h_input = input.move.x;
    player_humanoid->v_input = input.move.y;
    // The humanoid acts first and the on-screen button is told afterwards; a scene without that
    // button loses nothing but the second step.
    if (input.collect) {
        player_humanoid->attempt_collect();
        if (button_collect) button_collect->VirtualPush();
    }
    if (input.punch) {
        player_humanoid->do_punch(true, true);
        if (button_punch) button_punch->VirtualPush();
    }
    if (input.ram) {
        player_humanoid->do_cart_ram();
        if (button_ram) button_ram->VirtualPush();
    }
    if (input.throw_tp) {
        player_humanoid->do_throw_tp();
        if (button_throw_tp) button_throw_tp->VirtualPush();
    }
}

void GameController::TryEnableKeyBindings() {
    GUIController* gui = GUIController::Instance;
    // Once the bindings are showing there is nothing to do, which also saves writing the
    // preference again on later calls.
    if (!gui || gui->showing_key_bindings) return;
    Prefs().SetInt("show_key_bindings", 1);
    gui->SetOnScreenKeyBindings(true);
}

// ---- Characters and camera ----

void GameController::CreateHumanoids() {
    // Places the whole start row: fast rivals, the player, then medium and slow ones. On easy, the
    // fast ones take places 0 and 1, the player 2, the medium ones 3 to 7 and the slow ones 8 to
    // 10. On extremely_hard the player stands at place 9, behind nine fast rivals.
    const ShopperBand band = BandFor(store_difficulty);
    chance_AI_wander = band.chance_wander;
    // Counts on across all groups, so no two characters share a place; odd places are staggered by
    // one unit.
    int I = 0;
    for (int i = 0; i < band.fast; i++, I++)
        create_humanoid(0.0935f * band.a, I, I % 2 == 1, false);
    // Fast rivals have 0.0935 against the player's 0.085, a tenth more, and 0.0935 * 1.2 = 0.1122
    // on extremely_hard. Medium and slow ones have 35 and 25 percent of the player's speed before
    // the factor.
    create_humanoid(0.085f, I, I % 2 == 1, true);
    I++;
    for (int i = 0; i < band.medium; i++, I++)
        create_humanoid(0.02975f * band.a, I, I % 2 == 1, false);
    for (int i = 0; i < band.slow; i++, I++)
        create_humanoid(0.02125f * band.a, I, I % 2 == 1, false);
}

// Makes one character, places and dresses it, and adds it to ALL_HUMANS_. Returns null, with
// nothing added, when the scene has no template.
hw::GameObject* GameController::create_humanoid(float speed, int I, bool stagger, bool is_player) {
    if (!humanoid_prefab) {
        hw::log::error("No character template in the level scene");
        return nullptr;
    }
    hw::GameObject* obj = scene()->instantiate(*humanoid_prefab);
    auto* h = obj->get_component<humanoid>();
    if (!h) h = obj->add_component<humanoid>();
    const float s = stagger ? 1.0f : 0.0f;
    const float ox = static_cast<float>(players_origin_x);
    const float oz = static_cast<float>(players_origin_z);
    // The row runs along z for left and right and along x for forward and down; the stagger goes
    // the other way. With the origin at (10, 4), place 3 staggered stands at (11, 7) for left and
    // at (13, 5) for forward.
    switch (start_direction_t) {
        case start_direction::left:
        case start_direction::right:
            obj->set_position({ox + s, 0.0f, oz + static_cast<float>(I)});
            // A row that starts on the left looks right and the other way round, while down keeps
            // its own direction and forward keeps the one the template has.
            h->face_dir(start_direction_t == start_direction::left ? start_direction::right
                                                                   : start_direction::left);
            break;
        case start_direction::forward:
        case start_direction::down:
            obj->set_position({ox + static_cast<float>(I), 0.0f, oz + s});
            if (start_direction_t == start_direction::down) h->face_dir(start_direction::down);
            break;
    }
    h->movement_speed = speed;
    if (is_player) {
        player_humanoid = h;
        obj->set_name("player");
        h->mob_style = humanoid::mob_style_T::player;
        if (auto* model = obj->get_component<HumanModel>()) {
            // A level opened before any character was chosen is played as the first one.
            if (Prefs().GetString("body").empty())
                DressFromLoadout(*model, LoadoutManager::GetLoadoutById(0));
            else
                DressFromEquipped(*model);
            // The shopper just before the player changes colour when it wears the same outfit.
            HumanModel* before =
                ALL_HUMANS_.empty() ? nullptr : ALL_HUMANS_.back()->get_component<HumanModel>();
            // Here the earlier shopper gives way and not the player, whose look was chosen. The
            // rest of its outfit is passed on unchanged, apart from the hair, which moves one
            // variant along with the body.
            if (before && before->_lastBody == model->_lastBody &&
                before->_lastBodyVariant == model->_lastBodyVariant)
                before->RedrawModel(before->_lastEyes, before->_lastMouth, before->_lastBody,
                                    before->_lastHair, before->_lastEmote, before->_lastCart,
                                    before->_lastEyesVariant, before->_lastMouthVariant,
                                    before->_lastBodyVariant + 1, before->_lastHairVariant + 1,
                                    before->_lastEmoteVariant, before->_lastCartVariant);
        }
    } else {
        if (DevControl::launched_from_menu) {
            auto* brain = obj->add_component<ai_scr>();
            obj->add_component<ai_scr_utils>()->ai_scr_ = brain;
            brain->canFlyOff = true;
        }
        CharacterLoadout loadout = LoadoutManager::GetRandomStartingLoadout(level_number);
        h->gender = loadout.Gender;
        // Neighbours in the start row must tell apart: the same character twice in a row wears
        // the next colour of its outfit and hair.
        const HumanModel* previous =
            ALL_HUMANS_.empty() ? nullptr : ALL_HUMANS_.back()->get_component<HumanModel>();
        // Only the direct neighbour is compared, and that can be the player, in which case this
        // shopper is the one to change.
        if (previous && previous->_lastBody == loadout.Body &&
            previous->_lastBodyVariant == loadout.BodyVariant) {
            loadout.BodyVariant++;
            loadout.HairVariant++;
        }
        if (auto* model = obj->get_component<HumanModel>()) DressFromLoadout(*model, loadout);
        h->mob_style = humanoid::mob_style_T::hoarder;
    }
    // Added only after the outfits were compared, because until then back() has to be the
    // neighbour and not this character itself.
    ALL_HUMANS_.push_back(obj);
    if (hw::Animation* anim = AnimationOf(obj)) {
        anim->stop();
        anim->set_wrap_mode(hw::WrapMode::Once);
        anim->play("neutral");
    }
    return obj;
}

// Puts the camera at a fifth of its final offset from the player and lets fixed_update() draw it
// back to the full distance. It looks along -cam_offset, the line it will travel on, so the player
// stays in the middle on the way out.
void GameController::CamOverPlayers() {
    cam_lerp_speed = 2.0f;
    if (main_camera_parent && player_humanoid) {
        main_camera_parent->set_position(player_humanoid->game_object().position() +
                                         0.2f * cam_offset);
        main_camera_parent->look_at(main_camera_parent->position() - cam_offset);
    }
    // Released last, so fixed_update() starts from the new position.
    cam_disabled = false;
}

// Moves the camera a share of the remaining way towards its target at each fixed step, so it slows
// down as it gets near.
void GameController::fixed_update() {
    if (cam_disabled || !main_camera_parent || !player_humanoid) return;
    // The big boss becomes the target once it has devoured the player.
    hw::GameObject* followed = &player_humanoid->game_object();
    if (player_humanoid->devoured && BossControl::Instance &&
        BossControl::Instance->big_boss_instance_)
        followed = BossControl::Instance->big_boss_instance_;
    const glm::vec3 target = followed->position() + cam_offset;
    // At a step of 0.02 s the speed 7.4 gives 0.148, about a seventh of the gap, and 2.0 gives
    // 0.04. The clamp keeps a long step from carrying the camera past the target.
    const float t =
        std::clamp(static_cast<float>(hw::Time::fixed_delta_time) * cam_lerp_speed, 0.0f, 1.0f);
    const glm::vec3 p = main_camera_parent->position();
    main_camera_parent->set_position(p + (target - p) * t);
}

// ---- Level end ----

bool GameController::PlayerDevoured() const {
    return player_humanoid && player_humanoid->devoured;
}

void GameController::TimeUp() {
    // A level ends once: not after the player was devoured, not a second time.
    if (PlayerDevoured() || curr_level_status == level_status::finished) return;
    // Comes first, so the clock, the yelling and the automatic collecting are stopped before the
    // characters lose their input.
    OnLevelEnded();
    for (hw::GameObject* o : ALL_HUMANS_)
        if (auto* h = o->get_component<humanoid>()) h->input_enabled = false;
    AudioControl::PlayOneShot(&AudioControl::times_up, 1.0f, 1.0f);
    PlayCanvasClip("times-up");
    if (GUIController* gui = GUIController::Instance)
        if (hw::Animation* buttons = AnimationOf(gui->anm_gui_buttons))
            buttons->play("hide-gui-buttons");
}

void GameController::OnLevelEnded() {
    // A handle can be empty here: auto_collect when the preference is off, or countdown when the
    // clock itself ended the level.
    for (hw::RoutineHandle* h : {&countdown, &random_yelling, &auto_collect}) {
        if (*h) stop_routine(*h);
        *h = {};
    }
    // Makes update() stop reading input and turns away a later TimeUp().
    curr_level_status = level_status::finished;
    hw::log::info("Level " + std::to_string(level_number) +
                  " ended: " + std::to_string(collected_this_level) + " of " +
                  std::to_string(collect_required) + " rolls banked");
}

void GameController::hide_cart_full_txt() {
    if (GUIController* gui = GUIController::Instance) {
        if (hw::Animation* sign = AnimationOf(gui->overhead_cart_full)) sign->stop();
        GUIController::SetActive(gui->overhead_cart_full, false);
    }
    if (CashierLine* line = CashierLine::Instance) line->StopRenderingLine();
}

// Stops whatever the canvas is playing before the new clip starts; without a GUI or an animation
// nothing happens.
void GameController::PlayCanvasClip(std::string_view clip) {
    GUIController* gui = GUIController::Instance;
    if (hw::Animation* canvas = AnimationOf(gui ? gui->mainCanvas : nullptr)) {
        canvas->stop();
        canvas->play(clip);
    }
}

void GameController::IncFailures() {
    const int n = Prefs().GetInt("n_failures") + 1;
    Prefs().SetInt("n_failures", n);
    hw::log::info("n_failures=" + std::to_string(n));
    // The first failure is only counted. The offer to skip starts with the second and shows the
    // new count, so it then says 2 times.
    if (n < 2) return;
    const std::string header = TranslationControl::TranslateMainGame("Skip Level?");
    const std::string body = TranslationControl::ReplaceNumber(
        TranslationControl::TranslateMainGame(
            "You have failed this level <b>999</b> times. Would you like to skip it?"),
        std::to_string(n));
    PopupControl* popup = PopupControl::Instance;
    if (!popup) {
        hw::log::warning("No popup to offer the skip: " + header + " " + body);
        return;
    }
    popup->ShowProcessingResultYesNo(
        header, body,
        [] {
            // The answer can come much later, so the controller is looked up at that moment
            // instead of being captured.
            if (GameController* gc = GameController::Instance) gc->SkipLevel();
        },
        nullptr, TranslationControl::TranslateMainGame("YES"),
        TranslationControl::TranslateMainGame("NO"));
}

// Clears the failure count for the next level and stores that level. The number is not checked
// here; start() brings one above kMaxLevel back into range.
void GameController::SkipLevel() {
    Prefs().SetInt("n_failures", 0);
    hw::log::info("n_failures=0");
    Prefs().SetInt("curr_level", level_number + 1);
    ContinueToNextLevel();
}

void GameController::press_next_level() {
    if (!can_press_round_end_buttons) return;
    // Reaching the required number exactly is a success; being devoured is a failure whatever was
    // collected.
    const bool failed = PlayerDevoured() || collected_this_level < collect_required;
    // On a computer no rating window is shown.
    const bool influencer_mode = PcDetector::IsPlayingOnPC();
    RateAppControl* rating = RateAppControl::Instance;
    // The first rating window appears once, after a success on level 2 or later. The method
    // returns without leaving the level, because the star press goes on to the shop through
    // DelayedCloseRatingScreen().
    if (level_number > 1 && Prefs().GetInt("showed_rating_screen_pt1") == 0 && !failed &&
        !influencer_mode) {
        if (rating) rating->ShowRatingWindowPt1();
        Prefs().SetInt("showed_rating_screen_pt1", 1);
        return;
    }
    // The second window needs level 3 or later, a success and the first window already behind the
    // player; otherwise this press goes straight to the shop.
    if (level_number <= 2 || failed || Prefs().GetInt("showed_rating_screen_pt2") == 1 ||
        influencer_mode) {
        ContinueToNextLevel();
        return;
    }
    if (Prefs().GetInt("player_loves_game") == 1 ||
        hw::Random::Value() < RateAppControl::odds_NFS) {
        if (rating) rating->ShowRatingWindowPt2();
    }
    Prefs().SetInt("showed_rating_screen_pt2", 1);
}

void GameController::PressRatingStar(int rating) {
    if (GUIController* gui = GUIController::Instance) {
        GUIController::SetActive(gui->rating_stars, false);
        GUIController::SetActive(gui->rating_spinner, true);
    }
    // Five stars alone set the flag that press_next_level() later reads for the second window.
    // Every rating closes the window in the same way.
    if (rating == 5) Prefs().SetInt("player_loves_game", 1);
    start_routine(DelayedCloseRatingScreen());
}

hw::Routine GameController::DelayedCloseRatingScreen() {
    // Leaves the spinner visible for a moment before the window closes and the level is left.
    co_await hw::wait_seconds(0.75);
    if (GUIController* gui = GUIController::Instance)
        GUIController::SetActive(gui->rating_window, false);
    ContinueToNextLevel();
}

// Opens the review screen and then takes the same way out as a refusal, so both answers lead on to
// the shop.
void GameController::PressSendReview() {
    if (RateAppControl* rating = RateAppControl::Instance) rating->LaunchReviewScreen();
    PressNoThanksOnReviewScreen();
}

void GameController::PressNoThanksOnReviewScreen() {
    if (GUIController* gui = GUIController::Instance)
        GUIController::SetActive(gui->rating_window, false);
    ContinueToNextLevel();
}

std::string GameController::GetHappyFaceEmoji() {
    return hw::RunsOnIos() ? "<sprite=\"emoji_sheet_2\" name=\"emoji_sheet_1\">"
                           : "<sprite=\"emoji_sheet_2\" name=\"emoji_sheet_0\">";
}

void GameController::ContinueToNextLevel() {
    // translate-keys: shop
    ShopControl::continue_button_str = "NEXT LEVEL";
    // These are static members, so the values outlive the change of scene. They have to be set
    // before TransitionToScene().
    TransitionsControl::just_completed_level = true;
    PlayCanvasClip(PlayerDevoured() ? "leveloverflush_devoured" : "leveloverflush");
    AudioControl::PlayOneShot(&AudioControl::flush, 1.0f, 1.0f);
    TransitionToScene("5-Shop");
}

// The way out to the menu shares the flush with ContinueToNextLevel() but asks for an ad after the
// transition and leaves the shop's values alone.
void GameController::PressMenuButton() {
    if (!can_press_round_end_buttons) return;
    PlayCanvasClip(PlayerDevoured() ? "leveloverflush_devoured" : "leveloverflush");
    AudioControl::PlayOneShot(&AudioControl::flush, 1.0f, 1.0f);
    TransitionsControl::show_ad_on_transition_complete = true;
    TransitionToScene("1-Menu");
}

void GameController::TransitionToScene(const std::string& name) {
    // Checked before leaving_ is set, so a missing scene leaves the level usable and another
    // button can still lead out.
    if (!hw::engine().has_scene(name)) {
        hw::log::warning("Scene \"" + name + "\" is not in this build; staying in the level");
        return;
    }
    // Several buttons and a delayed routine end here; the first call wins, and later ones cannot
    // start a second transition.
    if (leaving_) return;
    leaving_ = true;
    hw::log::info("Leaving the level for \"" + name + "\"");
    // The flush plays out while the curtain falls.
    TransitionsControl::Go(name, static_cast<float>(kLeaveSeconds));
}
