#pragma once
#include <functional>
#include <glm/glm.hpp>

namespace hw {
class GameObject;
class Scene;
class Text;
}  // namespace hw

// What the screens around the levels share: the sky with its turning rolls, outlined titles,
// the big buttons, and the autopilot's press.
namespace front_end_parts {

constexpr glm::vec4 kInk{0.17f, 0.14f, 0.25f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.84f, 0.25f, 1.0f};
constexpr glm::vec4 kGreen{0.36f, 0.84f, 0.36f, 1.0f};
constexpr glm::vec4 kBlue{0.32f, 0.62f, 1.0f, 1.0f};

// The camera and the screen's canvas over a plain sky, with a roll turning in each top corner
// unless the screen needs the room.
hw::GameObject* Backdrop(hw::Scene& scene, glm::vec4 sky, bool corner_rolls = true);
hw::Text* Title(hw::GameObject& canvas, const char* name, float y, float size, glm::vec4 color);
// A wide pressable button; returns its caption.
hw::Text* BigButton(hw::GameObject& canvas, const char* name, glm::vec2 at, glm::vec2 size,
                    glm::vec4 color, std::function<void()> on_press);
// Escape or the gamepad's B on this screen (held by its canvas).
void OnBack(hw::GameObject& canvas, std::function<void()> on_back);
// The keyboard and gamepad focus starts on this button when the screen opens.
void FocusAtStart(hw::Scene& scene, const char* button_name);
// --autopilot: presses the screen's way on once the screen has been up a moment (again after
// each press when `repeat`, for screens of several pages).
void AutopilotPresses(hw::Scene& scene, std::function<void()> press, bool repeat = false);

}  // namespace front_end_parts
