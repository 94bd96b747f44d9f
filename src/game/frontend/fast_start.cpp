#include "game/frontend/fast_start.h"

#include "engine/platform/player_prefs.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/translation_control.h"
#include "game/level/pc_detector.h"

void FastStart::Launch() {
    hw::PlayerPrefs::SaveBatch batch(hw::PlayerPrefs::Instance());
    influencer_mode = PcDetector::IsPlayingOnPC();
    WriteFirstRunDefaults(influencer_mode);
    // A touch screen shows the keyboard and gamepad focus only once a key or the pad is used.
    hw::Ui::events().show_focus(influencer_mode);
    // A phone's first screen is character select, not the menu: the device's language is taken
    // here so that the first run already speaks it.
    TranslationControl::CheckStoredLanguage();
    TranslationControl::TryResolveLanguageViaLocale();
}

void FastStart::WriteFirstRunDefaults(bool on_pc) {
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    const int on_touch = on_pc ? 0 : 1;
    if (prefs.GetInt("got_auto_roll_preference") == 0) {
        prefs.SetInt("got_auto_roll_preference", 1);
        prefs.SetInt("auto_roll_collection", on_touch);
    }
    if (prefs.GetInt("got_cashier_line_preference") == 0) {
        prefs.SetInt("got_cashier_line_preference", 1);
        prefs.SetInt("draw_line_to_cashier", 1);
    }
    if (prefs.GetInt("got_vibrations_preference") == 0) {
        prefs.SetInt("got_vibrations_preference", 1);
        prefs.SetInt("vibrations", on_touch);
    }
    if (prefs.GetInt("got_key_bindings_preference") == 0) {
        prefs.SetInt("got_key_bindings_preference", 1);
        if (on_pc) prefs.SetInt("show_key_bindings", 1);
    }
    prefs.Save();
}

std::string FastStart::FirstScene() {
    hw::PlayerPrefs& prefs = hw::PlayerPrefs::Instance();
    if (influencer_mode && prefs.GetInt("seen_first_intro") == 0) {
        prefs.SetInt("seen_first_intro", 1);
        prefs.Save();
        return "99-Intro";
    }
    return prefs.GetInt("created_character") == 1 ? "1-Menu" : "2-Characterselect";
}
