#pragma once
#include "engine/core/component.h"

// Spins its object about one of its own axes by `rate` degrees every physics step.
class Rotate : public hw::ComponentOf<Rotate> {
public:
    enum class axis { axis_x = 0, axis_y = 1, axis_z = 2 };

    float t = 0;
    float rate = 0;
    axis rotate_axis = axis::axis_z;

    void fixed_update() override;
};
