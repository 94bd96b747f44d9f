#pragma once

namespace hw {
class Scene;
}
class PopupControl;

// The shared notice popup of a scene: its own canvas above every other, the window and its
// buttons, wired into a PopupControl, and the scene's AgeGate (which runs the start-up age
// question once per run). Every scene that shows notices builds one.
PopupControl* BuildPopupHost(hw::Scene& scene);
