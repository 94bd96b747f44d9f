#pragma once
#include "engine/core/component.h"

// Removes its object a fixed time after it starts (short-lived effects).
class timed_destroy : public hw::ComponentOf<timed_destroy> {
public:
    explicit timed_destroy(double seconds = 3.0) : seconds(seconds) {}
    double seconds;

    void start() override;

private:
    hw::Routine run();
};
