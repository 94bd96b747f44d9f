#pragma once

namespace hw {
class Scene;
}
class PopupControl;

// The shared notice popup of a scene: its own canvas above every other, the window and its
// buttons, wired into a PopupControl. Every scene that shows notices builds one.
PopupControl* BuildPopupHost(hw::Scene& scene);
