#pragma once
#include "engine/platform/window_mode.h"

union SDL_Event;

namespace hw {

class GlWindow;

// F11 or Alt+Enter switches the window between full screen and windowed and remembers the
// choice. True when the event was that key, which then is not game input.
bool handle_fullscreen_toggle(const SDL_Event& event, GlWindow& window);

}  // namespace hw
