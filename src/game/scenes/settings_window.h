#pragma once

namespace hw {
class Scene;
}
class SettingsControl;

// The settings window of a screen around the levels: its own canvas over the screen (under the
// notice popup), the dimmed backdrop, the four pages and their buttons, wired into a
// SettingsControl. Escape walks back a page, then closes the window.
SettingsControl* BuildSettingsWindow(hw::Scene& scene);
// The cog in the top right corner of a screen that opens the settings.
void AddSettingsCog(hw::Scene& scene, SettingsControl& settings);
