/*
 * Works on a copy of the settings, so a position or rotation stored there is overridden but not
 * changed.
 */
#include "engine/render/camera_component.h"

#include "engine/core/game_object.h"

namespace hw {

Camera CameraComponent::world_camera() const {
    Camera c = settings;
    c.position = game_object().position();
    c.rotation = game_object().rotation();
    return c;
}

}  // namespace hw
