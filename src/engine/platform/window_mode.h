#pragma once
#include <functional>

namespace hw {

// The preference that remembers whether the game runs full screen (1) or in a window (0).
inline constexpr const char* kFullscreenPreference = "fullscreen";

// Full screen or windowed, for the settings. The window loop plugs in the call that switches
// its window; without one (headless runs, phones) there is nothing to switch.
class WindowMode {
public:
    using Switch = std::function<void(bool fullscreen)>;

    static bool Available();
    static bool Fullscreen();
    // Switches at once when a window is there, and remembers the choice for the next start.
    static void SetFullscreen(bool on);
    // An empty function unplugs the window (the loop's end, tests).
    static void SetSwitch(Switch apply);
};

}  // namespace hw
