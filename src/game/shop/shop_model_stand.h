#pragma once
#include "engine/core/component.h"

namespace hw {
class CameraComponent;
class Canvas;
class RectTransform;
}  // namespace hw

// Keeps the shop's character standing on its interface widget whatever the screen's shape: the
// orthographic camera is sized from the canvas scale so that one world unit is `ui_per_unit`
// interface units, and the figure is put at the widget's centre, turning slowly.
class ShopModelStand : public hw::ComponentOf<ShopModelStand> {
public:
    hw::CameraComponent* camera = nullptr;
    hw::Canvas* canvas = nullptr;
    hw::RectTransform* widget = nullptr;
    float ui_per_unit = 330.0f;
    // Degrees a second.
    float turn_rate = 40.0f;

    void late_update() override;

private:
    float yaw_ = 180.0f;
};
