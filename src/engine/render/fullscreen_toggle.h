#pragma once

union SDL_Event;

namespace hw {

class GlWindow;

// The preference that remembers whether the game runs full screen (1) or in a window (0).
inline constexpr const char* kFullscreenPreference = "fullscreen";

// F11 or Alt+Enter switches the window between full screen and windowed and remembers the
// choice. True when the event was that key, which then is not game input.
bool handle_fullscreen_toggle(const SDL_Event& event, GlWindow& window);

}  // namespace hw
