/*
 * Keeps the full-screen choice in the player preferences and passes it to one process-wide switch
 * callback. The preference is stored and saved before the callback runs, so the choice is kept
 * even when no switch is plugged in.
 */
#include "engine/platform/window_mode.h"

#include "engine/platform/player_prefs.h"

namespace hw {
namespace {

WindowMode::Switch& current_switch() {
    static WindowMode::Switch s;
    return s;
}

}  // namespace

bool WindowMode::Available() {
    return static_cast<bool>(current_switch());
}

bool WindowMode::Fullscreen() {
    return PlayerPrefs::Instance().GetInt(kFullscreenPreference, 0) == 1;
}

void WindowMode::SetFullscreen(bool on) {
    PlayerPrefs& prefs = PlayerPrefs::Instance();
    prefs.SetInt(kFullscreenPreference, on ? 1 : 0);
    prefs.Save();
    if (current_switch()) current_switch()(on);
}

void WindowMode::SetSwitch(Switch apply) {
    current_switch() = std::move(apply);
}

}  // namespace hw
