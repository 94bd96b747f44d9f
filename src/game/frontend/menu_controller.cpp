/*
 * Fills the menu's labels in the player's language and answers its buttons. start() settles the
 * language first and then draws the texts, which also places the two rolls beside the title once
 * its width is known. Play and intro both leave the scene and share one flag, so only the first of
 * such presses starts a transition. The other buttons leave the menu in place and open settings, a
 * message or a web address.
 */
#include "game/frontend/menu_controller.h"

#include <string>
#include <utility>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/platform/device_kind.h"
#include "engine/platform/open_url.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/random.h"
#include "engine/platform/settings.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/consent/popup_control.h"
#include "game/frontend/auto_destroy_sfx.h"
#include "game/frontend/settings_control.h"
#include "game/frontend/transitions_control.h"
#include "game/frontend/translation_control.h"
#include "game/frontend/vibration_manager.h"
#include "game/shop/shop_control.h"

void MenuController::start() {
    TranslationControl::TryResolveLanguageViaLocale();
    RedrawMenuTexts();
}

// Can be called again after a language change: it looks up every label from its English key, then
// places the rolls anew because the title's width may differ.
void MenuController::RedrawMenuTexts() {
    auto set = [](hw::Text* t, const char* english) {
        if (t) t->text = TranslationControl::TranslateMenu(english);
    };
    set(button_play_now, "PLAY NOW");
    set(button_more_games, "MORE GAMES");
    set(button_community, "COMMUNITY");
    set(button_intro_movie, "INTRO MOVIE");
    set(title_first, "HOARD");
    set(title_warrior, "WICK");
    set(title_2020_edition, "GRABBLEMORE");
    start_routine(PlaceTitleRolls());
}

hw::Routine MenuController::PlaceTitleRolls() {
    // The rendered width is known once the frame has been laid out.
    co_await hw::end_of_frame();
    // Tested after the wait, just before the label is used.
    if (!title_warrior) co_return;
    // A rendered width of 400 puts the rolls at x = -230 and 230, which is 30 beyond each half of
    // the word.
    const float w = title_warrior->rendered_width();
    for (auto [roll, side] : {std::pair{tp_left, -1.0f}, std::pair{tp_right, 1.0f}})
        if (hw::RectTransform* rt = roll ? roll->get_component<hw::RectTransform>() : nullptr)
            rt->anchored_position.x = side * (w / 2 + 30);
}

void MenuController::PressPlayNow() {
    if (leaving_) return;
    leaving_ = true;
    // Stopping first ends whatever the button was playing, so the click animation takes over at
    // once.
    if (anm_play_now_button) {
        anm_play_now_button->stop();
        anm_play_now_button->play("click_play_now");
    }
    PlayRandomPunch();
    VibrationManager::TriggerHaptic(HapticType::Medium);
    // A player with a character goes on to the shop, whose button text is set before the
    // transition so that the shop can show it; a new player chooses a character first.
    if (hw::PlayerPrefs::Instance().GetInt("created_character") != 0) {
        // translate-keys: shop
        ShopControl::continue_button_str = "RESUME GAME";
        TransitionsControl::Go("5-Shop", 1.0f);
    } else {
        TransitionsControl::Go("2-Characterselect", 1.0f);
    }
}

void MenuController::PressViewIntro() {
    if (leaving_) return;
    leaving_ = true;
    PlayRandomPunch();
    TransitionsControl::Go("99-Intro", 1.0f);
}

void MenuController::PressSettingsCog() {
    if (SettingsControl* settings = SettingsControl::Instance) settings->OpenSettings();
}

void MenuController::PressCommunity() {
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    // Without a stored answer to the age question the button does nothing.
    if (!prefs.HasKey("age_gate")) return;
    const std::string answer = prefs.GetString("age_gate");
    if (answer == "is_child") {
        PlayClipOneShot(sfx_interface, 1.0f, 1.0f);
        std::string body = TranslationControl::TranslateMenu(
            "You cannot access the Community, since you specified that you are not <b>13 or "
            "older</b>!");
        // The translated sentence carries the number 13, which is replaced by the stored minimum
        // age, so with 16 it reads "16 or older". The search resumes behind the inserted number;
        // otherwise a minimum of 13 would be found again without end.
        const std::string age = std::to_string(prefs.GetInt("age_gate_min_age", 13));
        for (size_t at = body.find("13"); at != std::string::npos;
             at = body.find("13", at + age.size()))
            body.replace(at, 2, age);
        if (PopupControl* popup = PopupControl::Instance)
            popup->ShowProcessingResultMessage(TranslationControl::TranslateMenu("COMMUNITY"), body,
                                               TranslationControl::TranslateMenu("CLOSE"), nullptr);
    } else if (answer == "is_adult") {
        // With no address configured, nothing opens.
        if (auto url = hw::Settings::Get("community_url")) hw::OpenUrl(*url);
    }
}

void MenuController::PressMoreGames() {
    if (auto url = hw::Settings::Get(hw::RunsOnIos() ? "store_page_url_iphone" : "store_page_url"))
        hw::OpenUrl(*url);
}

void MenuController::PlayRandomPunch() {
    // An empty list would leave no valid index to draw.
    if (punch_effects.empty()) return;
    const int i = hw::Random::Range(0, static_cast<int>(punch_effects.size()));
    PlayClipOneShot(punch_effects[i], 1.0f, 1.0f);
}

void MenuController::PlayClipOneShot(Clip clip, float volume, float pitch) {
    if (clip) AutoDestroySfx::PlayOneShot(*scene(), std::move(clip), volume, pitch);
}
