#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/render/camera.h"

namespace hw {

class RenderTarget;

// A camera on a scene object: it looks along the object's forward. Cameras draw in order of
// depth; one with a target draws into it instead of the screen.
class CameraComponent : public ComponentOf<CameraComponent> {
public:
    Camera settings;
    int depth = 0;
    std::shared_ptr<RenderTarget> target;
    // Draws after the interface, over it (models shown on the "UI" layer); it clears depth only.
    bool over_interface = false;

    // The settings placed at the object's world position and rotation.
    Camera world_camera() const;
};

// The light of the scene: it shines along its object's forward.
class DirectionalLightComponent : public ComponentOf<DirectionalLightComponent> {
public:
    glm::vec3 color{0.55f, 0.53f, 0.5f};
    glm::vec3 ambient_sky{0.62f, 0.64f, 0.7f};
    glm::vec3 ambient_ground{0.45f, 0.43f, 0.42f};
};

}  // namespace hw
