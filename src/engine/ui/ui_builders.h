#pragma once
#include <glm/glm.hpp>
#include <string>

namespace hw {

class GameObject;
class RectTransform;
class Scene;

// A root object holding a canvas, for scene builders.
GameObject* create_canvas(Scene& scene, std::string name, int sort_order = 0);
// A child interface object with its rectangle (works on templates too).
RectTransform* add_ui_child(GameObject& parent, std::string name);
// A child with fixed anchors and pivot at `anchor`, placed at `position` with `size`.
RectTransform* add_ui_child(GameObject& parent, std::string name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size);

}  // namespace hw
