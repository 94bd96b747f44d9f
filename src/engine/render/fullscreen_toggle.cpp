/*
 * Turns a key press into a switch of the window mode and saves the result in the player's
 * preferences.
 */
#include "engine/render/fullscreen_toggle.h"

#include <SDL2/SDL.h>

#include "engine/platform/player_prefs.h"
#include "engine/render/gl_window.h"

namespace hw {

bool handle_fullscreen_toggle(const SDL_Event& e, GlWindow& window) {
    // Repeats are skipped so that holding the key switches once.
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    const SDL_Keycode k = e.key.keysym.sym;
    const bool toggle = k == SDLK_F11 ||
                        ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT));
    if (!toggle) return false;
    window.toggle_fullscreen();
    PlayerPrefs& prefs = PlayerPrefs::Instance();
    // Asks the window for its mode, because a refused switch leaves it unchanged.
    prefs.SetInt(kFullscreenPreference, window.fullscreen() ? 1 : 0);
    prefs.Save();
    return true;
}

}  // namespace hw
